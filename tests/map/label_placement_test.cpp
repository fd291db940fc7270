// Where labels go: each side of the dot in turn, then none.

#include "map/label_placement.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace beamheading {
namespace {

TEST(LabelPlacement, TriesEachSideThenGivesUp) {
    LabelPlacer placer(1000, 10, 2);
    const ChartPoint dot{500, 500};
    std::vector<PlacedLabel> placed;
    for (int i = 0; i < 4; ++i) {
        const std::optional<PlacedLabel> label = placer.place(dot, "Lima5");
        ASSERT_TRUE(label) << i;
        placed.push_back(*label);
    }
    EXPECT_GT(placed[0].x, 500);         // right
    EXPECT_LT(placed[1].x, 470);         // left
    EXPECT_LT(placed[2].baseline, 495);  // above
    EXPECT_GT(placed[3].baseline, 505);  // below
    EXPECT_FALSE(placer.place(dot, "Lima5"));
    // At the image's edge the label goes to the dot's other side.
    const std::optional<PlacedLabel> atEdge = placer.place({998, 500}, "Lima5");
    ASSERT_TRUE(atEdge);
    EXPECT_LT(atEdge->x + 30, 998);
}

TEST(LabelPlacement, AwayFromACrowdWithALeaderLine) {
    LabelPlacer placer(1000, 10, 2);
    const ChartPoint dot{500, 500};
    while (placer.place(dot, "Lima5")) {}  // every place beside the dot taken
    const std::optional<PlacedLabel> away = placer.placeAway(dot, "Lima5");
    ASSERT_TRUE(away);
    ASSERT_TRUE(away->leaderEnd);
    EXPECT_GT(std::hypot(away->leaderEnd->x - dot.x, away->leaderEnd->y - dot.y), 20);  // a few lines off
    EXPECT_FALSE(placer.place(dot, "Lima5").has_value());
}

}  // namespace
}  // namespace beamheading
