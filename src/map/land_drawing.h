#pragma once
// The land as SVG path data on the chart.
//
// Each polygon becomes one path (filled with the even-odd rule): its rings
// projected point by point, each edge followed along its great circle
// (halved until its chord on the chart is short), so that coasts far from
// the station curve as they should. Near the antipode the projection
// stretches a coast round the rim: points within half a degree of it are
// held to the rim, and the stretch of coast between two of them runs along
// the rim, never across the chart. A polygon whose land holds the antipode
// is inside out on the chart (its outline, with the land on the right, then
// runs anticlockwise): the rim's circle is added to its path, so that the
// land fills the chart outside the outline.

#include <string>

#include "land_outlines.h"
#include "projection.h"

namespace beamheading {

/// The "d" attribute of each polygon's path, empty for a polygon with no
/// ring; coordinates in pixels with one decimal.
std::vector<std::string> landPaths(const Chart& chart, const GreatCircleStation& projection, const LandOutlines& land);

}  // namespace beamheading
