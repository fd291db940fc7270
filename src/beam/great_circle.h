#pragma once
// The great circle in double precision, for every output of the command
// line and the map (the interactive listing keeps its own arithmetic,
// beam.h). The atan2 forms hold from a point to itself to its antipode:
//   y = sin dL cos lat2, x = cos lat1 sin lat2 - sin lat1 cos lat2 cos dL,
//   z = sin lat1 sin lat2 + cos lat1 cos lat2 cos dL,
//   arc = atan2(hypot(y, x), z), initial bearing = atan2(y, x),
// dL the difference of east longitudes; the sphere is the listing's, of
// radius EARTH_RADIUS_MILES, and pi / 180 is exact to double precision.

#include <numbers>

#include "beam.h"

namespace beamheading {

inline constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;

/// The station's part of the arithmetic, worked out once.
struct GreatCircleStation {
    explicit GreatCircleStation(GeoPosition station);
    double sinLatitude;
    double cosLatitude;
    double eastLongitude;  // radians
};

/// The arc from the station to a point and the initial bearing of that arc,
/// in radians: the arc from 0 to pi, the bearing from -pi to pi, clockwise
/// from north.
struct ArcAndBearing {
    double arc;
    double bearing;
};

/// To the point at `latitude` and `eastLongitude`, in degrees.
ArcAndBearing arcAndBearingTo(const GreatCircleStation& station, double latitude, double eastLongitude);

/// The beam from the station to a place: heading in degrees from 0 up to
/// (not including) 360, distance in statute miles.
struct GreatCirclePath {
    double headingDeg;
    double distanceMiles;
};

GreatCirclePath greatCirclePath(const GreatCircleStation& station, GeoPosition place);

}  // namespace beamheading
