#pragma once
// desk: the station's live view in a browser. One page served from the
// program itself: the map with the grey line of the minute and the beam's
// wedge, the spots as they come (from a node, or standard input), where
// the antenna points and the radio is, a box for a call, locator or city,
// and one touch to turn the beam or tune the radio. Runs until Ctrl-C,
// SIGTERM or SIGHUP (or --for).

#include "commands.h"

namespace beamheading {

void runDeskCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
