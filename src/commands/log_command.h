#pragma once
// log FILE...: the entities an operator's log (ADIF) has worked and
// confirmed, band by band, and the totals.

#include "commands.h"

namespace beamheading {

void runLogCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
