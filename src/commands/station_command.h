#pragma once
// station: the station the folder holds, shown; or station CALL POSITION,
// written as the menus' dialogue writes it (the same record, the same safe
// save), the position in any form the command line takes, then shown.

#include "commands.h"

namespace beamheading {

void runStationCommand(const CommandDevices& devices, const CommandLine& line);

/// "33°52' S, 151°13' E": degrees and minutes with hemisphere letters.
std::string degreesAndMinutesText(double latitude, double westLongitude);

}  // namespace beamheading
