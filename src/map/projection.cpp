#include "projection.h"

#include <algorithm>
#include <cmath>

namespace beamheading {

Chart chartOfSize(int size, double rimMiles) {
    const double half = size / 2.0;
    // The rim's bearing labels and the title need about a twentieth of the
    // image on every side.
    const double margin = std::max(30.0, size * 0.06);
    return {half, half, half - margin, std::min(rimMiles, HALF_CIRCUMFERENCE_MILES)};
}

ChartPoint pointOnChart(const Chart& chart, double azimuth, double r) {
    return {chart.centreX + r * std::sin(azimuth), chart.centreY - r * std::cos(azimuth)};
}

ChartPoint chartPointOf(const Chart& chart, double headingDegrees, double distanceMiles) {
    const double r = std::min(distanceMiles / chart.rimMiles, 1.0) * chart.radius;
    return pointOnChart(chart, headingDegrees * RADIANS_PER_DEGREE, r);
}

}  // namespace beamheading
