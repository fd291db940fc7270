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

TEST(LabelPlacement, AwayFromACrowdWithALeaderLineThatCrossesNoName) {
    LabelPlacer placer(1000, 10, 2);
    const ChartPoint dot{500, 500};
    // A crowd of dots round it: no room beside it.
    for (double x = 470; x <= 530; x += 4) {
        for (double y = 480; y <= 520; y += 4) {
            if (x != 502 || y != 500) placer.reserveDot({x - 1, y - 1, x + 1, y + 1});
        }
    }
    placer.reserveDot({dot.x - 1, dot.y - 1, dot.x + 1, dot.y + 1});
    EXPECT_FALSE(placer.place(dot, "Lima5").has_value());
    const std::optional<PlacedLabel> away = placer.placeAway(dot, "Lima5");
    ASSERT_TRUE(away);
    ASSERT_TRUE(away->leaderEnd);
    EXPECT_GT(std::hypot(away->leaderEnd->x - dot.x, away->leaderEnd->y - dot.y), 20);  // a few lines off
    // The leader is kept clear: a label across it is refused.
    const ChartPoint middle{(dot.x + away->leaderEnd->x) / 2, (dot.y + away->leaderEnd->y) / 2};
    EXPECT_FALSE(placer.placeOnPath(middle, "x", 1).has_value());

    // Ringed by names, a dot gets no leader: it would cross one of them.
    LabelPlacer ringed(1000, 10, 2);
    while (ringed.place(dot, "Lima5")) {}
    EXPECT_FALSE(ringed.placeAway(dot, "Lima5").has_value());
}

// Leaders from a crowd never cross one another, however many find a place.
TEST(LabelPlacement, LeadersFromACrowdNeverCross) {
    LabelPlacer placer(1000, 10, 2);
    std::vector<ChartPoint> dots;
    for (double x = 440; x <= 560; x += 6) {
        for (double y = 460; y <= 540; y += 6) {
            dots.push_back({x, y});
            placer.reserveDot({x - 1, y - 1, x + 1, y + 1});
        }
    }
    std::vector<std::pair<ChartPoint, ChartPoint>> leaders;
    for (const ChartPoint& dot : dots) {
        if (const std::optional<PlacedLabel> away = placer.placeAway(dot, "Lima5"); away && away->leaderEnd)
            leaders.emplace_back(dot, *away->leaderEnd);
    }
    ASSERT_GT(leaders.size(), 20U);
    const auto side = [](ChartPoint p, ChartPoint q, ChartPoint r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    for (std::size_t i = 0; i < leaders.size(); ++i) {
        for (std::size_t j = i + 1; j < leaders.size(); ++j) {
            const auto [a, b] = leaders[i];
            const auto [c, d] = leaders[j];
            EXPECT_FALSE(side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0)
                << "the leaders from " << a.x << "," << a.y << " and " << c.x << "," << c.y;
        }
    }
}

// A path's label never lies over its own path; over another only where
// they meet near the centre, or when it is let lie over any.
TEST(LabelPlacement, APathLabelLiesOverAnotherPathOnlyWhereThePathsMeet) {
    LabelPlacer placer(1000, 10, 2);
    placer.keepInside({500, 500}, 450);
    placer.reservePath({500, 500}, {500, 100}, 0);  // north
    placer.reservePath({500, 500}, {900, 500}, 1);  // east
    const ChartPoint overNorthFar{500, 300}, overNorthNear{500, 480};
    EXPECT_FALSE(placer.placePathLabel(overNorthFar, placer.widthOf("Lima5"), 0, OverPaths::any)) << "its own";
    EXPECT_FALSE(placer.placePathLabel(overNorthFar, placer.widthOf("Lima5"), 1, OverPaths::none));
    EXPECT_FALSE(placer.placePathLabel(overNorthFar, placer.widthOf("Lima5"), 1, OverPaths::whereTheyMeet));
    EXPECT_TRUE(placer.placePathLabel(overNorthNear, placer.widthOf("Lima5"), 2, OverPaths::whereTheyMeet));
    EXPECT_TRUE(placer.placePathLabel(overNorthFar, placer.widthOf("Lima5"), 1, OverPaths::any));
}

// A name is nearer its own dot than any other: beside a dot with a
// neighbour just past where the name would end, it goes elsewhere.
TEST(LabelPlacement, ANameNeverReadsAsItsNeighbours) {
    LabelPlacer placer(1000, 10, 2);
    const ChartPoint dot{500, 500};
    placer.reserveDot({dot.x - 1, dot.y - 1, dot.x + 1, dot.y + 1});
    const double width = placer.widthOf("Lima");
    // A neighbour 2 px right of where the name would end: nearer it than the 3 px gap to its own dot.
    const double neighbour = dot.x + 3 + width + 2 + 1;
    placer.reserveDot({neighbour - 1, dot.y - 1, neighbour + 1, dot.y + 1});
    const std::optional<PlacedLabel> place = placer.place(dot, "Lima");
    ASSERT_TRUE(place);
    EXPECT_LT(place->x, dot.x) << "set to the left, away from the neighbour";
}

}  // namespace
}  // namespace beamheading
