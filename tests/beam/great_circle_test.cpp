// The double-precision great circle against an independent reference: the
// haversine distance and the bearing formula worked out with mpmath at 40
// digits on the same sphere (radius 3,956.1584986963035 miles), one case a
// line, from a point to itself to a mile off the antipode.

#include "beam/great_circle.h"

#include <cmath>

#include <gtest/gtest.h>

namespace beamheading {
namespace {

// The difference of two headings, the short way round the compass.
double headingDifference(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

TEST(GreatCircle, AgreesWithAnIndependentReferenceFromShortRangeToTheAntipode) {
    struct Case {
        const char* what;
        GeoPosition from, to;  // longitude west positive
        double heading, miles;
    };
    const Case cases[] = {
        {"a point to itself",
         {41.729166666666664, 72.70833333333333},
         {41.729166666666664, 72.70833333333333},
         0.0,
         0.0},
        {"1.67 miles at 45.5 N", {45.510799, -151.754196}, {45.5, -151.723404}, 243.42716730668081, 1.6662311283117404},
        {"1 metre north", {10, 20}, {10.00000899321606, 20}, 0.0, 0.0006209635063549757},
        {"across the date line", {10, -179.99}, {10.01, 179.99}, 63.080395783328946, 1.5252052429496001},
        {"to the pole", {40, 90}, {90, 0}, 0.0, 3452.3995766503144},
        {"from the pole", {90, 0}, {0, -90}, 90.0, 6214.319237970566},
        {"within a mile of the antipode", {40, 90}, {-39.99, -89.995}, 20.960958301493424, 12427.899073014469},
        {"3 miles from the antipode", {40, 90}, {-40, -89.95}, 90.01606969084061, 12425.993784464687},
        {"along the equator", {0, 0}, {0, -90}, 90.0, 6214.319237970566},
        {"just under 360", {0, 0}, {60, 0.0001}, 359.9999422649731, 4142.8794919838565},
        {"London from W1AW", {41.71472, 72.72722}, {51.5, 0.12}, 52.2256606304716, 3364.3874521906214},
    };
    for (const Case& c : cases) {
        const GreatCirclePath path = greatCirclePath(GreatCircleStation(c.from), c.to);
        EXPECT_NEAR(path.distanceMiles, c.miles, 1e-6) << c.what;
        if (c.miles > 0) {
            EXPECT_LT(headingDifference(path.headingDeg, c.heading), 1e-6) << c.what;
        }
        EXPECT_GE(path.headingDeg, 0) << c.what;
        EXPECT_LT(path.headingDeg, 360) << c.what;
    }
}

TEST(GreatCircle, TheAntipodeIsHalfTheCircumferenceAway) {
    const GreatCirclePath path = greatCirclePath(GreatCircleStation({40, 90}), {-40, -90});
    EXPECT_NEAR(path.distanceMiles, std::numbers::pi * EARTH_RADIUS_MILES, 1e-6);
}

}  // namespace
}  // namespace beamheading
