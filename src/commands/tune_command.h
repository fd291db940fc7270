#pragma once
// tune [KHZ [MODE]]: the radio put on a frequency through Hamlib's rigctld,
// in the mode given or the one the band plan gives it; or, alone, where the
// radio is.

#include "commands.h"

namespace beamheading {

void runTuneCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
