#pragma once
// The chart's geometry: the azimuthal equidistant projection centred on the
// station. A point's direction from the centre is its beam heading, north
// straight up, and its distance from the centre is its distance along the
// great circle: the station's antipode, half the circumference away, is
// the rim.

#include <numbers>

#include "beam.h"
#include "beam_row.h"
#include "land_outlines.h"

namespace beamheading {

inline constexpr double PI = std::numbers::pi;
inline constexpr double RADIANS_PER_DEGREE = PI / 180;
inline constexpr double HALF_CIRCUMFERENCE_MILES = CIRCUMFERENCE_MILES / 2;

struct ChartPoint {
    double x;
    double y;  // downwards, as in SVG
};

/// The chart in the image: its centre and radius, in pixels.
struct Chart {
    double centreX;
    double centreY;
    double radius;
};

/// The chart of a square image `size` pixels wide: centred, with room
/// around the rim for the bearing scale and the title.
Chart chartOfSize(int size);

/// The point at `headingDegrees` and `distanceMiles` from the centre: the
/// centre plus r x (sin h, -cos h), r = distance / half the circumference x
/// the chart's radius. A distance beyond half the circumference is held to
/// the rim.
ChartPoint chartPointOf(const Chart& chart, double headingDegrees, double distanceMiles);

/// A place's beam on the chart: where its dot goes.
inline ChartPoint chartPointOf(const Chart& chart, const BeamResult& beam) {
    return chartPointOf(chart, beam.headingDeg, beam.distanceMiles);
}

/// The projection of the land from the station, in double precision: the
/// great-circle distance (radians, 0 to pi) and the initial bearing
/// (radians clockwise from north) of a point.
struct LandProjection {
    explicit LandProjection(Position station);
    double sinLatitude;
    double cosLatitude;
    double eastLongitude;  // radians
};

struct Bearing {
    double distance;  // radians of arc, 0 to pi
    double azimuth;   // radians clockwise from north
};

Bearing bearingOf(const LandProjection& projection, GeoPoint point);

}  // namespace beamheading
