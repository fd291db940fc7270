#pragma once
// The map command: where its land comes from, where the map goes.

#include "commands.h"

namespace beamheading {

/// Draws the map from the station and every city of the table, over the
/// land (without land, and a note saying so, when no land file is found),
/// to standard output or in place of the file -o names, whole or not at all.
void runMapCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
