#pragma once
// call and dxcc: the country file's entities and the beams to them.

#include "commands.h"

namespace beamheading {

/// call: a line for each call sign or prefix; one that belongs to no entity
/// is a line saying so, and makes the command fail at the end (FatalError).
void runCallCommand(const CommandDevices& devices, const CommandLine& line);

/// dxcc: every DXCC entity (--all: every entity), or a continent's.
void runDxccCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
