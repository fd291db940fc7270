#pragma once
// The beam heading and distance from the station to one city: the initial
// bearing of the great circle, in degrees clockwise from true north, and the
// great-circle distance in statute miles on a sphere.
//
// Positions are decimal degrees, latitude north positive, longitude WEST
// positive. The arithmetic is single precision, step by step, except the
// three products by RAD_TO_DEG and EARTH_RADIUS_MILES, which are formed in
// double and rounded back to single. Every inverse function is built from
// the arctangent. The build keeps -ffp-contract=off and no fast-math: any
// fused or reordered operation would change the printed tenths.
//
// Where the formulas divide by zero or leave the arccosine's domain:
// - a city on the station's meridian, or so near it that the cotangent of
//   the heading overflows (a longitude of 1e-30 from a station at 0): heading
//   0 when it lies north of the station (or at the station itself), 180 when
//   south;
// - a cosine of the central angle at or beyond 1 (the station's own place, or
//   a city within a mile or two): distance 0; at or beyond -1 (the antipode):
//   the cosine is held to -1 and the distance is half the circumference;
// - a city on the equator: the division is let through as an infinity, which
//   gives the true bearing;
// - otherwise a heading the steps can't settle (a tangent that is not a
//   number, from inputs far outside +-90 and +-180) keeps `previousHeading`.
// For latitudes within +-90 and longitudes within +-180 the heading is finite
// and from 0 to 360 and the distance finite and from 0 to 12,429 miles.
//
// What this library offers:
// - computeBeam, Position, BeamResult, BeamStation, GeoPosition (here)
// - the great circle in double precision, for the command line's own
//   outputs and the map (great_circle.h)
// - the values derived from a beam: the long path, kilometres (beam_values.h)
// - Maidenhead grid locators (locator.h)

namespace beamheading {

inline constexpr float DEG_TO_RAD = 0.0174532f;
inline constexpr double RAD_TO_DEG = 57.295773;
inline constexpr double EARTH_RADIUS_MILES = 3956.1584986963035;
inline constexpr float HALF_PI = 1.570796f;

/// A place on the sphere, in decimal degrees: latitude north positive,
/// longitude WEST positive.
struct Position {
    float latitude;
    float longitude;
};

/// A place in double precision, as typed on the command line: decimal
/// degrees, latitude north positive, longitude WEST positive.
struct GeoPosition {
    double latitude;
    double longitude;
};

struct BeamResult {
    float headingDeg;
    float distanceMiles;
};

/// The heading and distance from `station` to `city`.
BeamResult computeBeam(Position station, Position city, float previousHeading);

/// The station's part of the arithmetic, worked out once for a whole
/// listing: the same values computeBeam would work out for every city.
struct BeamStation {
    explicit BeamStation(Position station);
    Position position;
    float latitudeRadians;  // lat1 x DEG_TO_RAD
    float sinLatitude;
    float cosLatitude;
};

BeamResult computeBeam(const BeamStation& station, Position city, float previousHeading);

}  // namespace beamheading
