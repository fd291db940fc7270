#pragma once
// spots: a DX cluster heard. The node's telnet service (its options all
// refused, its login prompt answered with the station's call), or spot
// lines on standard input; each spot a line with the entity of the spotted
// call, the beam to it and the sun there, or a CSV record; the beam turned
// to each new one with --turn. What comes over the wire is untrusted: a line
// over 1 KiB is dropped, a control byte never reaches the terminal.

#include "commands.h"

namespace beamheading {

void runSpotsCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
