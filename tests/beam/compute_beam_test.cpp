#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "beam/beam.h"
#include "numbers/masked_number.h"

namespace beamheading {
namespace {

// As the listing prints them, without the padding: heading to a tenth,
// distance to whole miles.
std::string printedHeading(float heading) {
    const std::string text = formatMaskedNumber(HEADING_MASK, heading);
    return text.substr(text.find_first_not_of(' '));
}
std::string printedDistance(float miles) {
    const std::string text = formatMaskedNumber(DISTANCE_MASK, miles);
    return text.substr(text.find_first_not_of(' '));
}

struct Worked {
    float lat1, lon1, lat2, lon2;
    const char* heading;
    const char* distance;
};

// Every target is built with -ffp-contract=off and without fast-math: a
// multiply and an add stay two roundings. Fused, this gives -2^-26.
TEST(ComputeBeam, TheBuildKeepsMultiplyAndAddApart) {
    volatile float a = 1.0f + 0x1p-13f, b = 1.0f - 0x1p-13f, c = -1.0f;
    const float x = a, y = b, z = c;
    EXPECT_EQ(x * y + z, 0.0f);
}

TEST(ComputeBeam, GivesTheWorkedValuesAsTheListingPrintsThem) {
    const Worked cases[] = {
        {40, 90, 51.5f, 0.12f, "46.1", "4,124"},
        {40, 90, 40.7f, 74.0f, "81.5", "842"},
        {40, 90, 34.05f, 118.25f, "264.1", "1,603"},
        {40, 90, -33.9f, -151.2f, "256.8", "9,091"},
        {40, 90, -22.9f, 43.2f, "136.3", "5,284"},
        {40, 90, 35.7f, -139.7f, "321.7", "6,322"},
        {35.7f, -139.7f, 40, 90, "35.8", nullptr},  // difference -229.7 brought to 130.3
        {40, 90, 40, 80, "86.8", "529"},
        {40, 90, 40, 100, "273.2", "529"},
        {40, 90, 0, 80, "164.7", nullptr},  // a city on the equator
    };
    for (const Worked& c : cases) {
        const BeamResult result = computeBeam({c.lat1, c.lon1}, {c.lat2, c.lon2}, 0);
        SCOPED_TRACE(std::to_string(c.lat2) + ", " + std::to_string(c.lon2));
        EXPECT_EQ(printedHeading(result.headingDeg), c.heading);
        if (c.distance) {
            EXPECT_EQ(printedDistance(result.distanceMiles), c.distance);
        }
    }
}

struct Special {
    const char* what;
    float lat1, lon1, lat2, lon2;
    const char* heading;  // as printed; nullptr: only the range is checked
    const char* distance;
};

TEST(ComputeBeam, SettlesTheInputsWhereTheFormulasBreak) {
    const Special cases[] = {
        {"due north on the station's meridian", 40, 90, 60, 90, "0.0", "1,381"},
        {"due south on the station's meridian", 40, 90, 10, 90, "180.0", "2,071"},
        {"the station's own place", 40, 90, 40, 90, "0.0", "0"},
        {"a city a few yards away on the meridian", 40, 90, 40.00001f, 90, "0.0", "0"},
        {"the antipode", 40, 90, -40, -90, nullptr, "12,429"},
        {"the north pole as the city", 40, 90, 90, 90, "0.0", "3,452"},
        {"the south pole as the city", 40, 90, -90, 90, "180.0", "8,976"},
        {"the north pole as the station, grid bearing", 90, 0, 40, 90, "270.0", "3,452"},
        {"the equator on the station's meridian", 40, 90, 0, 90, "180.0", "2,762"},
        {"over the pole: a difference of exactly 180", 40, 90, 40, -90, "0.0", "6,905"},
        {"a hair off the meridian, south: the cotangent overflows", 40, 0, 10, 1e-40f, "180.0", "2,071"},
        {"a hair off the meridian, north", 40, 0, 50, -1e-40f, "0.0", "690"},
    };
    for (const Special& c : cases) {
        SCOPED_TRACE(c.what);
        const BeamResult result = computeBeam({c.lat1, c.lon1}, {c.lat2, c.lon2}, 123.0f);
        ASSERT_TRUE(std::isfinite(result.headingDeg));
        ASSERT_TRUE(std::isfinite(result.distanceMiles));
        EXPECT_FALSE(std::signbit(result.distanceMiles));
        if (c.heading) {
            EXPECT_EQ(printedHeading(result.headingDeg), c.heading);
        }
        EXPECT_EQ(printedDistance(result.distanceMiles), c.distance);
    }
}

TEST(ComputeBeam, ADifferenceOfMinus180LiesWest) {
    // Station at 40 N 10 W, city at 20 N 170 E: d = 10 - (-170) = 180 stays east;
    // city at 20 N 170 W from a station at 40 N 10 E: d = -10 - 170 = -180 stays west.
    const BeamResult east = computeBeam({40, 10}, {20, -170}, 0);
    const BeamResult west = computeBeam({40, -10}, {20, 170}, 0);
    EXPECT_GT(east.headingDeg, 0.0f);
    EXPECT_LT(east.headingDeg, 180.0f);
    EXPECT_GT(west.headingDeg, 180.0f);
    EXPECT_LE(west.headingDeg, 360.0f);
}

// Everything within the ranges gives a finite heading from 0 to 360 and a
// finite distance from 0 to 12,429 miles, the special values included.
TEST(ComputeBeam, StaysInRangeOverADenseGridWithTheSpecialValues) {
    std::vector<float> latitudes{-90, -89.99f, -45, -0.0f, 0, 0.001f, 40, 89.99f, 90, -40};
    std::vector<float> longitudes{-180, -179.99f, -90, -0.0f, 0, 1e-40f, -1e-30f, 0.001f, 90, 179.99f, 180, -90};
    for (float v = -90; v <= 90; v += 7.5f) latitudes.push_back(v);
    for (float v = -180; v <= 180; v += 15.0f) longitudes.push_back(v);
    long checked = 0;
    for (const float lat1 : latitudes)
        for (const float lon1 : longitudes)
            for (const float lat2 : latitudes)
                for (const float lon2 : longitudes) {
                    // A NaN previous heading would come back from a heading the steps can't settle.
                    const BeamResult r = computeBeam({lat1, lon1}, {lat2, lon2}, NAN);
                    const bool fine = std::isfinite(r.headingDeg) && r.headingDeg >= 0 && r.headingDeg <= 360 &&
                                      std::isfinite(r.distanceMiles) && r.distanceMiles >= 0 &&
                                      r.distanceMiles < 12429.5f && !std::signbit(r.distanceMiles);
                    if (!fine) {
                        ADD_FAILURE() << lat1 << "," << lon1 << " -> " << lat2 << "," << lon2 << ": heading "
                                      << r.headingDeg << ", distance " << r.distanceMiles;
                        return;
                    }
                    ++checked;
                }
    EXPECT_GT(checked, 1000000);
}

TEST(ComputeBeam, OnlyAHeadingTheStepsCannotSettleKeepsThePreviousOne) {
    // A station at 3e38 west and a city at 3e38 east: the difference overflows.
    EXPECT_EQ(computeBeam({10, 3e38f}, {20, -3e38f}, 123.0f).headingDeg, 123.0f);
    // A station far out of range with a city whose heading settles.
    const float settled = computeBeam({10, 3e38f}, {20, 10}, 0).headingDeg;
    EXPECT_EQ(computeBeam({10, 3e38f}, {20, 10}, 123.0f).headingDeg, settled);
}

// Out-of-range inputs (a table from elsewhere, an unchecked entry) still give
// a heading from 0 to 360 and a distance that is finite and not negative:
// never a NaN that would show as garbage, never a crash.
TEST(ComputeBeam, InputsOutsideTheRangesGiveValuesInRange) {
    const float odd[] = {-1000, -181, 181, 1e30f, -1e30f, INFINITY, -INFINITY, NAN};
    for (const float v : odd) {
        for (const auto& [station, city] : {std::pair<Position, Position>{{v, 0}, {10, 10}},
                                            {{10, v}, {10, 10}},
                                            {{10, 10}, {v, 10}},
                                            {{10, 10}, {10, v}}}) {
            const BeamResult r = computeBeam(station, city, 0);
            SCOPED_TRACE(std::to_string(station.latitude) + "," + std::to_string(station.longitude) + " -> " +
                         std::to_string(city.latitude) + "," + std::to_string(city.longitude));
            EXPECT_TRUE(r.headingDeg >= 0 && r.headingDeg <= 360) << r.headingDeg;
            EXPECT_TRUE(std::isfinite(r.distanceMiles) && r.distanceMiles >= 0) << r.distanceMiles;
        }
    }
}

// An independent check with an ordinary double-precision formula: it catches
// a wrong quadrant, sign or longitude convention that worked values can miss.
TEST(ComputeBeam, AgreesWithAnOrdinaryGreatCircleFormula) {
    std::mt19937 random(20261222);
    std::uniform_real_distribution<float> latitude(-89.0f, 89.0f), longitude(-180.0f, 180.0f);
    const double radians = std::numbers::pi / 180.0;
    int compared = 0;
    while (compared < 20000) {
        const float lat1 = latitude(random), lon1 = longitude(random);
        const float lat2 = latitude(random), lon2 = longitude(random);
        const double p1 = lat1 * radians, p2 = lat2 * radians;
        const double dEast = (lon1 - lon2) * radians;  // longitudes are west positive
        const double h = std::sin((p2 - p1) / 2) * std::sin((p2 - p1) / 2) +
                         std::cos(p1) * std::cos(p2) * std::sin(dEast / 2) * std::sin(dEast / 2);
        const double miles = 2 * std::asin(std::sqrt(h)) * 3956.1584986963035;
        if (miles < 50 || miles > 12000) continue;
        double bearing = std::atan2(std::sin(dEast) * std::cos(p2),
                                    std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dEast)) /
                         radians;
        if (bearing < 0) bearing += 360;
        const BeamResult r = computeBeam({lat1, lon1}, {lat2, lon2}, 0);
        double off = std::fabs(r.headingDeg - bearing);
        off = std::fmin(off, 360 - off);
        ASSERT_LT(off, 0.1) << lat1 << "," << lon1 << " -> " << lat2 << "," << lon2 << " heading " << r.headingDeg
                            << " vs " << bearing;
        ASSERT_LT(std::fabs(r.distanceMiles - miles) / miles, 0.001)
            << lat1 << "," << lon1 << " -> " << lat2 << "," << lon2 << " distance " << r.distanceMiles << " vs "
            << miles;
        ++compared;
    }
}

}  // namespace
}  // namespace beamheading
