#pragma once
// turn [DEGREES]: the beam turned to a bare heading, or where it points.

#include "commands.h"

namespace beamheading {

/// turn DEGREES, or turn alone: where the beam points, and the places of
/// the table (--dxcc: the entities) within 10 degrees of it, nearest first.
void runTurnCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
