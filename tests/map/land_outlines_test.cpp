// The land file: its polygons and rings, and the line of a fault.

#include "map/land_outlines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "failure_of.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(LandOutlines, ReadsPolygonsAndNamesTheLineOfAFault) {
    const LandOutlines land = parseLandOutlines(
        "# a comment\npolygon\n0,0 0,10 10,10 10,0\n2,2 8,2 8,8 2,8\npolygon\r\n-180,-90 -170,-80 -160,-90\n",
        "land.dat");
    ASSERT_EQ(land.polygons.size(), 2u);
    EXPECT_EQ(land.polygons[0].rings.size(), 2u);  // an outline and its hole
    EXPECT_EQ(land.polygons[1].rings[0][0].eastLongitude, -180);
    EXPECT_EQ(land.polygons[1].rings[0][2].latitude, -90);
    for (const auto& [text, fault] : std::vector<std::pair<std::string, std::string>>{
             {"0,0 1,1 2,2\n", "land.dat, line 1: a ring before the first \"polygon\" line"},
             {"polygon\n0,0 1,1\n", "land.dat, line 2: a ring needs at least three points"},
             {"polygon\n0,0 1;1 2,2\n", "land.dat, line 2: '1;1' is not a point"},
             {"polygon\n0,0 1,1 200,2\n", "land.dat, line 2: '200,2' is not a point"}}) {
        const std::string& file = text;  // a lambda captures no structured binding in clang 14
        EXPECT_THAT(testing::failureOf([&] { parseLandOutlines(file, "land.dat"); }),
                    HasSubstr(fault + "; remake the file with tools/make_land_outlines.py"));
    }
}

}  // namespace
}  // namespace beamheading
