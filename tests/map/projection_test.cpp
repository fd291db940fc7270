// The chart's projection: north up and east right, distances to scale and
// held to the rim, the land's points seen from the station.

#include "map/projection.h"

#include <cmath>

#include <gtest/gtest.h>

namespace beamheading {
namespace {

TEST(Projection, HeadingsAndDistancesToPixels) {
    const Chart chart = chartOfSize(1000);
    ASSERT_EQ(chart.radius, 440);  // a margin of 60 round a 1000-pixel image
    struct Case {
        double heading, miles, x, y;
    };
    const Case cases[] = {
        {0, 0, 500, 500},                              // the station is the centre
        {0, HALF_CIRCUMFERENCE_MILES / 2, 500, 280},   // north is up
        {90, HALF_CIRCUMFERENCE_MILES / 2, 720, 500},  // east is right
        {180, HALF_CIRCUMFERENCE_MILES, 500, 940},     // the antipode is the rim
        {270, 2 * HALF_CIRCUMFERENCE_MILES, 60, 500},  // beyond it, held to the rim
    };
    for (const Case& c : cases) {
        const ChartPoint point = chartPointOf(chart, c.heading, c.miles);
        EXPECT_NEAR(point.x, c.x, 1e-9) << c.heading;
        EXPECT_NEAR(point.y, c.y, 1e-9) << c.heading;
    }
    // On the chart out to its rim and no further, at any radius.
    for (const double rim : {HALF_CIRCUMFERENCE_MILES, 1500.0}) {
        const Chart near = chartOfSize(1000, rim);
        EXPECT_TRUE(onChart(near, rim)) << rim;
        EXPECT_FALSE(onChart(near, rim * 1.0001)) << rim;
        EXPECT_FALSE(onChart(near, rim * 1.5)) << rim;
    }
    // Outside the rim, for the bearing scale.
    const ChartPoint tick = pointOnChart(chart, PI / 2, 450);
    EXPECT_NEAR(tick.x, 950, 1e-9);
    EXPECT_NEAR(tick.y, 500, 1e-9);
}

TEST(Projection, TheLandSeenFromTheStation) {
    const GreatCircleStation fromSpringfield(GeoPosition{40, 90});  // 40 N, 90 W
    struct Case {
        LandPoint point;  // east positive
        double arcDegrees, azimuthDegrees;
    };
    const Case cases[] = {
        {{-90, 50}, 10, 0},     // due north
        {{-90, 30}, 10, 180},   // due south
        {{90, -40}, 180, NAN},  // the antipode: every way at once
        {{-90, 90}, 50, 0},     // the pole
    };
    for (const Case& c : cases) {
        const ArcAndBearing polar = seenFrom(fromSpringfield, c.point);
        EXPECT_NEAR(polar.arc / RADIANS_PER_DEGREE, c.arcDegrees, 1e-9) << c.point.latitude;
        if (!std::isnan(c.azimuthDegrees)) {
            EXPECT_NEAR(std::fabs(polar.bearing / RADIANS_PER_DEGREE), c.azimuthDegrees, 1e-9) << c.point.latitude;
        }
    }
    // From the equator at Greenwich, 10 degrees east lies due east.
    const ArcAndBearing east = seenFrom(GreatCircleStation(GeoPosition{0, 0}), {10, 0});
    EXPECT_NEAR(east.bearing / RADIANS_PER_DEGREE, 90, 1e-9);
    EXPECT_NEAR(east.arc / RADIANS_PER_DEGREE, 10, 1e-9);
}

}  // namespace
}  // namespace beamheading
