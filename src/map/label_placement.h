#pragma once
// Where the city labels go: a simple greedy placement. Each label is tried
// beside its dot (right, left, above, below) and takes the first place that
// overlaps no label placed before it, no dot and nothing reserved, and stays
// inside the image; a label that finds none is left out (its dot stays). The
// placed boxes are kept in a grid of cells, so that each try looks at a few
// neighbours only. Dots, which may crowd a cell by the hundred thousand, are
// kept in a finer grid of their own whose cells know the bounds of their
// dots: a try passes a cell its box misses at one test, so that a crowded
// table costs about what a spread one does. Their counts, summed over the
// grid once every dot is in, answer most tries at once: a box with dots in
// the cells it wholly covers is taken, one with none in any cell it touches
// is free, and only the rest look at the dots themselves.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "projection.h"

namespace beamheading {

struct LabelBox {
    double left, top, right, bottom;
};

/// Which other paths a path's label may lie over: none; those it meets
/// only where the paths meet, a few lines from the chart's centre
/// (keepInside), where a crowd of them may leave no room between; any.
enum class OverPaths { none, whereTheyMeet, any };

/// Where a label's text starts: its left end on the baseline, and its anchor.
struct PlacedLabel {
    double x;
    double baseline;
    std::optional<ChartPoint> leaderEnd;  // a label set away from its dot: where its leader line ends
    ChartPoint leaderStart{};             // ... and where it starts (the dot, or a point of a path)
};

class LabelPlacer {
public:
    LabelPlacer(double imageSize, double fontSize, double dotSize);

    /// The first free place for `text` beside the dot at `dot`, measured as
    /// the map's font draws it (font_metrics.h) with a small margin round it,
    /// crossing no line kept, and nearer that dot than any other (a name
    /// must not read as its neighbour's); nothing when every place is taken.
    std::optional<PlacedLabel> place(ChartPoint dot, std::string_view text);
    /// The same beside a point of a path (its heading and distance), with
    /// the text `scale` times as wide (bold); no dot to be nearest.
    std::optional<PlacedLabel> placeOnPath(ChartPoint point, std::string_view text, double scale);
    /// The label of the path numbered `path` (reservePath), `width` wide
    /// (widthOf: a label tried in many places is measured once), with its
    /// box centred at `centre`, if that place is free: no dot (unless
    /// `overDots`: a crowd with no room between), label or line under it,
    /// except other paths where `over` lets it lie over them; never its own.
    std::optional<PlacedLabel> placePathLabel(ChartPoint centre, double width, int path, OverPaths over,
                                              bool overDots = false);
    /// For a label that finds no room beside its dot: a place a few lines
    /// away, in one of sixteen directions, nearest first, with a leader line
    /// from the dot to the label's nearer side that crosses no label and no
    /// other leader (and that later labels keep clear of); nothing when
    /// there is none.
    std::optional<PlacedLabel> placeAway(ChartPoint dot, std::string_view text);
    /// The same for a path's label (`scale` times as wide) that finds no
    /// room beside its lines, led to `end`, a point of the path, from
    /// further off if need be; the label crosses no line.
    std::optional<PlacedLabel> placePathLabelAway(ChartPoint end, std::string_view text, double scale);
    /// Places the label right of the dot whatever it overlaps (a label that
    /// must be shown), and keeps its box.
    PlacedLabel placeAnyway(ChartPoint dot, std::string_view text, double scale = 1);
    /// From now on, a label stays inside the circle (the chart's rim): it
    /// never crosses the rim, its ticks or the bearing scale.
    void keepInside(ChartPoint centre, double radius);
    /// Keeps a box that labels must not cover (the title).
    void reserve(const LabelBox& box);
    /// Keeps a dot's box, which labels must not cover either. Every dot is
    /// the same size, `dotSize` pixels across (given to the constructor).
    void reserveDot(const LabelBox& box);
    /// Keeps a line of the path numbered `path` (0 and up), which labels
    /// must not cross: names move, paths don't.
    void reservePath(ChartPoint from, ChartPoint to, int path);

    /// A text's width in pixels as placed: the font's own (times `scale`,
    /// for a bold face) and the margin.
    double widthOf(std::string_view text, double scale = 1) const;
    /// The labels' font size, pixels: a line's height.
    double fontSize() const { return fontSize_; }
    /// How far a label is kept from a line, pixels.
    double lineClearance() const;

private:
    // A leader's line: of no path.
    static constexpr int LEADER = -1;
    std::optional<PlacedLabel> placeBeside(ChartPoint dot, std::string_view text, double scale, bool nearestToDot);
    /// Tries each of `distances` (in lines) in each of `directions` round
    /// the dot, nearest first.
    std::optional<PlacedLabel> placeLed(ChartPoint dot, std::string_view text, double scale,
                                        std::initializer_list<double> distances, int directions);
    /// True when the box is inside the image and the rim, and covers no
    /// dot, label or line, but the other paths than `path` that `over`
    /// allows.
    bool isFree(const LabelBox& box, int path = LEADER, OverPaths over = OverPaths::none) const;
    /// True when the line, of `path` or a leader's, crosses no leader kept,
    /// nor comes within a pixel of one at an end.
    bool crossesNoLeader(ChartPoint from, ChartPoint to) const;
    void reserveLine(ChartPoint from, ChartPoint to, int path);
    PlacedLabel keepLabel(const LabelBox& box);
    /// True when no dot but the one at `own` is as near the box as it is.
    bool nearestIsOwn(const LabelBox& box, ChartPoint own) const;
    /// True when the line from `from` to `to` crosses no label kept.
    bool crossesNoLabel(ChartPoint from, ChartPoint to) const;
    void keep(const LabelBox& box);
    /// Calls `visit` with each grid cell the box touches (those outside the
    /// image folded onto its edge), until it returns false; false when it did.
    template <typename Visit>
    bool forEachCell(const LabelBox& box, Visit visit) const;
    bool missesDots(const LabelBox& box) const;
    long dotCellOf(long row, long column) const;
    /// The row or column of the dots' grid that `at` falls in (beyond the
    /// grid too).
    long dotCellAt(double at) const;
    /// Where the top left corner of a dot lies that comes within `reach`
    /// of the box.
    LabelBox dotCornersReaching(const LabelBox& box, double reach) const;
    /// The dots whose top left corners lie in `corners`, counted.
    std::int64_t dotsWithCornersIn(const LabelBox& corners) const;
    /// Calls `visit` with each dot whose corner lies in `corners`, in the
    /// cells whose dots reach `near`, until it returns false; false when it did.
    template <typename Visit>
    bool forEachDotNear(const LabelBox& corners, const LabelBox& near, Visit visit) const;
    /// The dots counted in the cells from row `top` to `bottom` and column
    /// `left` to `right` (inclusive, inside the grid).
    std::int64_t dotsIn(long top, long left, long bottom, long right) const;
    /// Sums the dots' counts again, if a dot came since they were summed.
    void refreshDotSums() const;

    // The dots whose top left corner is in one fine cell, and the bounds of
    // them all; each dot is kept once, in a list through dots_.
    struct DotCell {
        LabelBox bounds;
        std::int32_t first;  // in dots_
        std::int32_t count;
    };
    struct Dot {
        LabelBox box;
        std::int32_t next;  // the cell's next dot, or -1
    };

    bool insideCircle(const LabelBox& box) const;

    double imageSize_;
    std::optional<ChartPoint> circleCentre_;
    double circleRadius_ = 0;
    double fontSize_;
    double cellSize_;
    double dotSize_;
    double dotCellSize_;
    long dotCellsASide_;
    std::vector<std::int32_t> dotCellIndex_;  // each cell's place in dotCells_, or -1
    long cellsASide_;
    std::vector<LabelBox> boxes_;
    std::vector<std::vector<std::uint32_t>> cells_;  // the boxes_ each cell touches
    struct Line {
        ChartPoint from, to;
        int path;  // or LEADER
    };
    std::vector<Line> lines_;
    std::vector<std::vector<std::uint32_t>> lineCells_;  // the lines_ through each cell
    std::vector<DotCell> dotCells_;
    std::vector<Dot> dots_;
    // The dots of the cells above and left of each grid corner, summed;
    // made again at the first try after a dot was added.
    mutable std::vector<std::int32_t> dotSums_;
    mutable bool dotSumsStale_ = true;
};

}  // namespace beamheading
