#pragma once
// rotctld's protocol, as rotctld(1) gives it: "P az el" sets the position,
// "p" gets it (azimuth and elevation, a line each), "S" stops, "\dump_caps"
// lists the model's limits ("Min Azimuth:", "Max Azimuth:"); a set is
// answered by "RPRT n", n 0 or a negative Hamlib error code.

#include <optional>
#include <string>

#include "rotator_link.h"

namespace beamheading {

/// The azimuths the rotator can be sent to: 0..360, -180..180, 0..450 and
/// others.
struct AzimuthRange {
    double least;
    double most;
};

AzimuthRange azimuthRangeOf(RotatorLink& link);
/// Where the beam points now, as the rotator counts (within its range).
double beamAzimuth(RotatorLink& link);
/// Sends the rotator to `azimuth` (within its range), elevation 0.
void sendAzimuth(RotatorLink& link, double azimuth);
void stopRotator(RotatorLink& link);

/// The value the rotator is sent for `heading` (0 to 360): the one within
/// its range, or of two within it (0..450 takes 30 and 390) the one nearer
/// `current`; nothing when none is.
std::optional<double> azimuthFor(double heading, const AzimuthRange& range, double current);

/// A heading from 0 up to 360 for an azimuth as the rotator counts (-30 is 330, 390 is 30).
double headingOfAzimuth(double azimuth);

}  // namespace beamheading
