#pragma once
// The values derived from a beam: the long path, the other way round the
// earth, and kilometres.

#include <cmath>
#include <numbers>

#include "beam.h"

namespace beamheading {

/// 2 x pi x EARTH_RADIUS_MILES: 24,857.3 miles once round the earth.
inline constexpr double CIRCUMFERENCE_MILES = 2 * std::numbers::pi * EARTH_RADIUS_MILES;
inline constexpr double HALF_CIRCUMFERENCE_MILES = CIRCUMFERENCE_MILES / 2;
inline constexpr double KILOMETRES_PER_MILE = 1.609344;  // the statute mile, exactly

/// The heading the other way round the earth: the short path's plus 180.
inline float longPathHeading(const BeamResult& result) { return std::fmod(result.headingDeg + 180.0f, 360.0f); }

/// The distance the other way round: the circumference less the short path.
inline float longPathMiles(const BeamResult& result) {
    return static_cast<float>(CIRCUMFERENCE_MILES - static_cast<double>(result.distanceMiles));
}

inline float kilometresOf(float miles) { return static_cast<float>(static_cast<double>(miles) * KILOMETRES_PER_MILE); }

}  // namespace beamheading
