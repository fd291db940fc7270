#pragma once
// The station dialogue of main menu 9.

#include "console/console.h"
#include "datafiles/file_system.h"

namespace beamheading {

/// Degrees and minutes to decimal degrees: the minutes are divided first and
/// then added, each with its own sign (-40 and 30 give -39.5; -40 and -30
/// give -40.5). Minutes of 60 or more are taken as they are. A sum too large
/// for single precision is infinite.
float degreesFromMinutes(float degrees, float minutes);

/// Asks every detail of the station and writes the station file anew.
void enterStation(Console& console, FileSystem& files);

}  // namespace beamheading
