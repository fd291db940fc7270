#pragma once
// The map command: where its land comes from, where the map goes.

#include "commands.h"

namespace beamheading {

/// The land file a map is drawn with: the one named, or else the one the
/// program ships, where it is installed or in the source tree.
inline constexpr const char* LAND_FILE = "land.dat";

/// Draws the map from the station and every city of the table, over the
/// land (without land, and a note saying so, when no land file is found),
/// to standard output or in place of the file -o names, whole or not at all.
void runMapCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
