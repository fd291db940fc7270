// The land on the chart: outlines traced along great circles, the land
// that holds the antipode filling the chart outside its outline.

#include "map/land_drawing.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "map/projection.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A square of land as a ring, the land on the right of its direction.
LandPolygon squareAround(double longitude, double latitude, double half) {
    return {{{{longitude - half, latitude - half},
              {longitude - half, latitude + half},
              {longitude + half, latitude + half},
              {longitude + half, latitude - half}}}};
}

// Every point on or inside the rim, each step short: nothing drawn across
// the chart or beyond it. Gives back the farthest point's distance from the
// centre.
double expectInsideTheRim(const std::string& path) {
    double farthest = 0;
    const std::regex point("[ML]([-0-9.]+) ([-0-9.]+)");
    double lastX = NAN, lastY = NAN;
    for (auto it = std::sregex_iterator(path.begin(), path.end(), point); it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
        if ((*it)[0].str()[0] == 'L') {
            EXPECT_LT(std::hypot(x - lastX, y - lastY), 20) << path.substr(0, 80);
        }
        EXPECT_LE(std::hypot(x - 500, y - 500), 440.1);
        farthest = std::max(farthest, std::hypot(x - 500, y - 500));
        lastX = x, lastY = y;
    }
    return farthest;
}

TEST(LandDrawing, LandHoldingTheAntipodeFillsOutsideItsOutline) {
    const Chart chart = chartOfSize(1000);
    const GreatCircleStation projection(GeoPosition{40, 90});
    LandOutlines land;
    land.polygons.push_back(squareAround(-90, 40, 5));      // round the station
    land.polygons.push_back(squareAround(90, -40, 5));      // round the antipode
    land.polygons.push_back(squareAround(90.3, -40, 0.5));  // its edge within the cap held to the rim
    const std::vector<std::string> paths = landPaths(chart, projection, land);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_THAT(paths[0], Not(HasSubstr("A")));
    EXPECT_THAT(paths[1], HasSubstr("A440.0 440.0"));  // the rim's circle first
    // No stroke crosses the chart: each step of every outline is short, the
    // stretch held to the rim included.
    for (const std::string& path : paths) expectInsideTheRim(path);
}

TEST(LandDrawing, ToANearerRimTheLandIsClippedToIt) {
    const Chart chart = chartOfSize(1000, 1000);
    const GreatCircleStation projection(GeoPosition{40, 90});
    LandOutlines land;
    land.polygons.push_back(squareAround(-90, 40, 30));  // round the station, past the rim on every side
    land.polygons.push_back(squareAround(0, 50, 5));     // wholly beyond the rim
    land.polygons.push_back(squareAround(-90, 55, 5));   // across the rim
    const std::vector<std::string> paths = landPaths(chart, projection, land);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_FALSE(paths[0].empty()) << "the land covers the chart";
    EXPECT_THAT(paths[0], Not(HasSubstr("A")));
    EXPECT_TRUE(paths[1].empty());
    EXPECT_FALSE(paths[2].empty());
    EXPECT_NEAR(expectInsideTheRim(paths[0]), 440, 0.1);
    EXPECT_NEAR(expectInsideTheRim(paths[2]), 440, 0.1) << "the land across the rim runs along it";
}

}  // namespace
}  // namespace beamheading
