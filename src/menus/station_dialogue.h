#pragma once
// The station dialogue of main menu 9.

#include "console/console.h"
#include "datafiles/file_system.h"

namespace beamheading {

/// Asks every detail of the station and writes the station file anew.
void enterStation(Console& console, FileSystem& files);

}  // namespace beamheading
