/*
 * Finds heading and distance in double precision: the station's sine, cosine and east-positive
 * longitude are worked out once, arcAndBearingTo combines them with each point, and
 * greatCirclePath turns the radians into degrees and miles.
 */
#include "great_circle.h"

#include <cmath>

namespace beamheading {

GreatCircleStation::GreatCircleStation(GeoPosition station)
    : sinLatitude(std::sin(station.latitude * RADIANS_PER_DEGREE)),
      cosLatitude(std::cos(station.latitude * RADIANS_PER_DEGREE)),
      eastLongitude(-station.longitude * RADIANS_PER_DEGREE) {}

ArcAndBearing arcAndBearingTo(const GreatCircleStation& station, double latitude, double eastLongitude) {
    const double lat = latitude * RADIANS_PER_DEGREE;
    // No wrap at 180 degrees is needed, since only the sine and cosine of the difference are used.
    const double difference = eastLongitude * RADIANS_PER_DEGREE - station.eastLongitude;
    const double east = std::cos(lat) * std::sin(difference);
    const double north =
        station.cosLatitude * std::sin(lat) - station.sinLatitude * std::cos(lat) * std::cos(difference);
    const double along =
        station.sinLatitude * std::sin(lat) + station.cosLatitude * std::cos(lat) * std::cos(difference);
    // hypot gives the arc's sine and `along` its cosine; an arccosine alone would lose digits near
    // 0 and pi.
    return {std::atan2(std::hypot(east, north), along), std::atan2(east, north)};
}

GreatCirclePath greatCirclePath(const GreatCircleStation& station, GeoPosition place) {
    const ArcAndBearing path = arcAndBearingTo(station, place.latitude, -place.longitude);
    double heading = path.bearing / RADIANS_PER_DEGREE;
    // Due west comes as -90 and becomes 270.
    if (heading < 0) heading += 360;
    if (heading >= 360) heading -= 360;  // -1e-17 + 360 rounds to 360
    return {heading, path.arc * EARTH_RADIUS_MILES};
}

}  // namespace beamheading
