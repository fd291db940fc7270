#pragma once
// The chart's geometry: the azimuthal equidistant projection centred on the
// station. A point's direction from the centre is its beam heading, north
// straight up, and its distance from the centre is its distance along the
// great circle: the station's antipode, half the circumference away, is
// the rim.

#include <numbers>

#include "beam/beam_values.h"
#include "beam/great_circle.h"
#include "land_outlines.h"

namespace beamheading {

inline constexpr double PI = std::numbers::pi;

struct ChartPoint {
    double x;
    double y;  // downwards, as in SVG
};

/// The chart in the image: its centre and radius, in pixels, and how far
/// from the station its rim is, in miles: the antipode, or nearer for a
/// chart of the station's own part of the world.
struct Chart {
    double centreX;
    double centreY;
    double radius;
    double rimMiles = HALF_CIRCUMFERENCE_MILES;
};

/// The chart of a square image `size` pixels wide: centred, with room
/// around the rim for the bearing scale and the title, out to `rimMiles`
/// (held to the antipode).
Chart chartOfSize(int size, double rimMiles = HALF_CIRCUMFERENCE_MILES);

/// True when a place `distanceMiles` away lies on the chart.
inline bool onChart(const Chart& chart, double distanceMiles) { return distanceMiles <= chart.rimMiles; }

/// The one step from the chart's polar form to pixels: the point at
/// `azimuth` (radians clockwise from north) and `r` pixels from the centre,
/// the centre plus r x (sin h, -cos h). Beyond the chart's radius it lies
/// outside the rim (the bearing scale).
ChartPoint pointOnChart(const Chart& chart, double azimuth, double r);

/// The point at `headingDegrees` and `distanceMiles` from the centre: r =
/// distance / the rim's distance x the chart's radius. A distance beyond
/// the rim is held to it.
ChartPoint chartPointOf(const Chart& chart, double headingDegrees, double distanceMiles);

/// A place's beam on the chart: where its dot goes.
inline ChartPoint chartPointOf(const Chart& chart, const GreatCirclePath& path) {
    return chartPointOf(chart, path.headingDeg, path.distanceMiles);
}

/// A point of the land as the station sees it: the chart's polar form
/// (great_circle.h).
inline ArcAndBearing seenFrom(const GreatCircleStation& station, LandPoint point) {
    return arcAndBearingTo(station, point.latitude, point.eastLongitude);
}

}  // namespace beamheading
