#pragma once
// The values derived from a beam, in double precision: the long path, the
// other way round the earth, and kilometres.

#include <numbers>

#include "beam.h"

namespace beamheading {

/// 2 x pi x EARTH_RADIUS_MILES: 24,857.3 miles once round the earth.
inline constexpr double CIRCUMFERENCE_MILES = 2 * std::numbers::pi * EARTH_RADIUS_MILES;
inline constexpr double HALF_CIRCUMFERENCE_MILES = CIRCUMFERENCE_MILES / 2;
inline constexpr double KILOMETRES_PER_MILE = 1.609344;  // the statute mile, exactly

/// The heading the other way round the earth: the short path's plus 180,
/// from 0 up to 360.
inline double longPathHeading(double headingDeg) {
    const double heading = headingDeg + 180;
    return heading >= 360 ? heading - 360 : heading;
}

/// The distance the other way round: the circumference less the short path.
inline double longPathMiles(double miles) { return CIRCUMFERENCE_MILES - miles; }

inline double kilometresOf(double miles) { return miles * KILOMETRES_PER_MILE; }

}  // namespace beamheading
