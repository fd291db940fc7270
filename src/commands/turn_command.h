#pragma once
// Turning the beam from the command line: to a bare heading, to the first
// place of to, find or call (--turn), or saying where it points.

#include <optional>
#include <string>

#include "commands.h"

namespace beamheading {

/// The place a report turns the beam to: the first it wrote.
struct TurnTarget {
    std::string name;
    double heading;  // as the line shows it: the short path's, or the long path's with --long-path
};

/// Turns the beam to the first of `places` places the report wrote (none:
/// nothing turns). A turn that ends short throws FatalError saying where
/// the beam stopped.
void turnToFirstPlace(const CommandDevices& devices, const CommandLine& line, const std::optional<TurnTarget>& first,
                      long places);

/// turn DEGREES, or turn alone: where the beam points, and the places of
/// the table (--dxcc: the entities) within 10 degrees of it, nearest first.
void runTurnCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
