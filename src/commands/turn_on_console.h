#pragma once
// A turn as the operator watches it: on a terminal one line shows the turn
// as it goes; the closing line says where the beam points once it has come
// to rest, or, after a signal, where it stopped.

#include "base/clock.h"
#include "console/console.h"
#include "rotator/rotator_link.h"
#include "rotator/turning.h"

namespace beamheading {

/// Turns the beam to `heading` and says where it points. A turn that ends
/// short throws FatalError saying where the beam stopped.
void turnOnConsole(Console& console, bool terminal, RotatorLink& link, Clock& clock, double heading,
                   const TurnSettings& settings);

}  // namespace beamheading
