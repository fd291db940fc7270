#pragma once
// Turning the beam: the heading sent within the rotator's range, then the
// rotator watched until it is there (and has come to rest), stops short, or
// the time is up. Whatever ends a turn early (a signal that ends the
// program, a stall, the wait's end, a late or garbled reply, a connection
// closed half way) tells the rotator to stop where the connection still
// stands: it never keeps turning because the program ended.

#include <functional>
#include <string>

#include "base/clock.h"
#include "rotator_link.h"

namespace beamheading {

struct TurnSettings {
    double tolerance = 2;       // degrees: there when this near
    double waitSeconds = 180;   // the most it may take
    bool wait = true;           // false: send and end
    double stallSeconds = 5;    // stopped short when it has not moved for this long
    double pollSeconds = 0.25;  // how often it is asked where it is
    // Told where the beam stopped when a signal ended the turn, before the
    // program ends by it.
    std::function<void(double heading)> stoppedBySignal;
};

struct TurnOutcome {
    double azimuth;  // where the beam points at the end, as a heading (0 to 360)
    double sentAzimuth;
    bool arrived;
    std::string why;  // when not arrived: why it ended
};

/// Turns the beam to `heading` (0 to 360). `progress(now, target)` is
/// called after each poll, headings both. A heading the rotator can't reach
/// throws FatalError before anything is sent.
TurnOutcome turnBeam(RotatorLink& link, Clock& clock, double heading, const TurnSettings& settings,
                     const std::function<void(double now, double target)>& progress);

}  // namespace beamheading
