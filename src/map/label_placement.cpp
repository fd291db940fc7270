#include "label_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "font_metrics.h"
#include "svg_writer.h"

namespace beamheading {

namespace {

// The gap between a dot and its label, and the margin kept round a label's
// text (a fraction of the font size) so that two never touch.
constexpr double GAP = 3;
constexpr double MARGIN = 0.15;
// How far a path or a leader is kept from a label (a fraction of the font
// size): far enough that it never reads as underlining it.
constexpr double LINE_CLEARANCE = 0.5;

bool overlap(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The stretch of the line from `a` to `b` inside the box, as the fractions
// of the line where it enters and leaves; nothing when the line misses the
// inside (touching its edge is not crossing it).
struct Stretch {
    double enter, leave;
};
std::optional<Stretch> stretchInside(ChartPoint a, ChartPoint b, const LabelBox& box) {
    double enter = 0, leave = 1;
    const auto clip = [&](double towards, double room) {  // towards * t < room
        if (towards == 0) return room > 0;
        const double t = room / towards;
        if (towards < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        return enter < leave;
    };
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (clip(-dx, a.x - box.left) && clip(dx, box.right - a.x) && clip(-dy, a.y - box.top) &&
        clip(dy, box.bottom - a.y))
        return Stretch{enter, leave};
    return std::nullopt;
}

bool crosses(ChartPoint a, ChartPoint b, const LabelBox& box) { return stretchInside(a, b, box).has_value(); }

// True when the segments from a to b and from c to d cross, each passing
// through the other (touching is not crossing).
bool segmentsCross(ChartPoint a, ChartPoint b, ChartPoint c, ChartPoint d) {
    const auto side = [](ChartPoint p, ChartPoint q, ChartPoint r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// How near an end of one leader may come to another leader, pixels: nearer,
// the two read as crossing (the map's coordinates are written to a tenth).
constexpr double LEADER_GAP = 1;

// True when `p` lies within `gap` of the segment from a to b.
bool nearSegment(ChartPoint p, ChartPoint a, ChartPoint b, double gap) {
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t)) < gap;
}

// A name must be nearer its own dot than any other by this much, pixels.
constexpr double AMBIGUOUS = 1;

// How near the chart's centre the paths meet, in lines of the labels' font.
constexpr double MEETING_LINES = 3.5;

}  // namespace

double LabelPlacer::lineClearance() const { return LINE_CLEARANCE * fontSize_; }

double LabelPlacer::widthOf(std::string_view text, double scale) const {
    return (textWidthInEms(text) * scale + 2 * MARGIN) * fontSize_;
}

LabelPlacer::LabelPlacer(double imageSize, double fontSize, double dotSize)
    : imageSize_(imageSize),
      fontSize_(fontSize),
      cellSize_(fontSize * 2),
      dotSize_(dotSize),
      // The dots' cells: at least a dot across, and never more than 2,048 a
      // side, so that their index and summed counts (four bytes a cell each)
      // stay at most about 33 MB whatever the image.
      dotCellSize_(std::max({dotSize, 1.0, imageSize / 2048})),
      dotCellsASide_(static_cast<long>(std::ceil(imageSize / dotCellSize_)) + 1),
      dotCellIndex_(static_cast<std::size_t>(dotCellsASide_ * dotCellsASide_), -1),
      cellsASide_(static_cast<long>(std::ceil(imageSize / cellSize_)) + 1),
      cells_(static_cast<std::size_t>(cellsASide_ * cellsASide_)),
      lineCells_(cells_.size()) {}

long LabelPlacer::dotCellOf(long row, long column) const {
    row = std::clamp(row, 0L, dotCellsASide_ - 1);
    column = std::clamp(column, 0L, dotCellsASide_ - 1);
    return row * dotCellsASide_ + column;
}

std::optional<PlacedLabel> LabelPlacer::place(ChartPoint dot, std::string_view text) {
    return placeBeside(dot, text, 1, true);
}

std::optional<PlacedLabel> LabelPlacer::placeOnPath(ChartPoint point, std::string_view text, double scale) {
    return placeBeside(point, text, scale, false);
}

std::optional<PlacedLabel> LabelPlacer::placePathLabel(ChartPoint centre, double width, int path, OverPaths over,
                                                       bool overDots) {
    const double halfWidth = width / 2, halfHeight = fontSize_ / 2;
    const LabelBox box{centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth, centre.y + halfHeight};
    if ((!overDots && !missesDots(box)) || !isFree(box, path, over)) return std::nullopt;
    return keepLabel(box);
}

PlacedLabel LabelPlacer::keepLabel(const LabelBox& box) {
    keep(box);
    return PlacedLabel{box.left + MARGIN * fontSize_, box.bottom - fontSize_ * 0.2, std::nullopt};
}

std::optional<PlacedLabel> LabelPlacer::placeBeside(ChartPoint dot, std::string_view text, double scale,
                                                    bool nearestToDot) {
    const double width = widthOf(text, scale);
    const double height = fontSize_;
    // The text's left end and top in each place tried, by turns: right,
    // left, above, below; then the four corners; then beside, a line up
    // and down. Above and below clear the labels beside.
    const double right = dot.x + GAP, left = dot.x - GAP - width, centred = dot.x - width / 2;
    const double middle = dot.y - height / 2, over = dot.y - height * 1.5 - 1, under = dot.y + height / 2 + 1;
    const double lefts[] = {right, left, centred, centred, right, left, right, left, right, left, right, left};
    const double tops[] = {middle,
                           middle,
                           over,
                           under,
                           over + height / 2,
                           over + height / 2,
                           under - height / 2,
                           under - height / 2,
                           over - 1,
                           over - 1,
                           under + 1,
                           under + 1};
    for (std::size_t i = 0; i < std::size(lefts); ++i) {
        const LabelBox box{lefts[i], tops[i], lefts[i] + width, tops[i] + height};
        if (!missesDots(box) || !isFree(box)) continue;
        if (nearestToDot && !nearestIsOwn(box, dot)) continue;
        return keepLabel(box);
    }
    return std::nullopt;
}

std::optional<PlacedLabel> LabelPlacer::placeAway(ChartPoint dot, std::string_view text) {
    return placeLed(dot, text, 1, {2.5, 4.0, 5.5}, 16);
}

std::optional<PlacedLabel> LabelPlacer::placePathLabelAway(ChartPoint end, std::string_view text, double scale) {
    return placeLed(end, text, scale, {2.5, 4.0, 5.5, 7.0, 8.5, 10.0, 12.0, 14.0, 17.0, 20.0, 24.0, 28.0}, 16);
}

std::optional<PlacedLabel> LabelPlacer::placeLed(ChartPoint dot, std::string_view text, double scale,
                                                 std::initializer_list<double> distances, int directions) {
    const double width = widthOf(text, scale);
    const double height = fontSize_;
    for (const double distance : distances) {
        for (int direction = 0; direction < directions; ++direction) {
            const double angle = direction * 2 * std::numbers::pi / directions;
            const double dx = std::cos(angle) * distance * height, dy = -std::sin(angle) * distance * height;
            // The box's side toward the dot faces it: right of it to the right, and so on.
            const double left = dx > 0.5 ? dot.x + dx : dx < -0.5 ? dot.x + dx - width : dot.x - width / 2;
            const double top = dot.y + dy - height / 2;
            const LabelBox box{left, top, left + width, top + height};
            if (!missesDots(box) || !isFree(box)) continue;
            const ChartPoint end{std::clamp(dot.x, box.left, box.right), std::clamp(dot.y, box.top, box.bottom)};
            if (!crossesNoLabel(dot, end) || !crossesNoLeader(dot, end)) continue;
            reserveLine(dot, end, LEADER);
            PlacedLabel placed = keepLabel(box);
            placed.leaderEnd = end;
            placed.leaderStart = dot;
            return placed;
        }
    }
    return std::nullopt;
}

PlacedLabel LabelPlacer::placeAnyway(ChartPoint dot, std::string_view text, double scale) {
    const double width = widthOf(text, scale);
    return keepLabel({dot.x + GAP, dot.y - fontSize_ / 2, dot.x + GAP + width, dot.y + fontSize_ / 2});
}

void LabelPlacer::reserve(const LabelBox& box) { keep(box); }

void LabelPlacer::keepInside(ChartPoint centre, double radius) {
    circleCentre_ = centre;
    circleRadius_ = radius;
}

bool LabelPlacer::insideCircle(const LabelBox& box) const {
    if (!circleCentre_) return true;
    // The corner farthest from the centre decides.
    const double dx = std::max(std::fabs(box.left - circleCentre_->x), std::fabs(box.right - circleCentre_->x));
    const double dy = std::max(std::fabs(box.top - circleCentre_->y), std::fabs(box.bottom - circleCentre_->y));
    return dx * dx + dy * dy < circleRadius_ * circleRadius_;
}

void LabelPlacer::reserveDot(const LabelBox& box) {
    std::int32_t& index = dotCellIndex_[static_cast<std::size_t>(dotCellOf(dotCellAt(box.top), dotCellAt(box.left)))];
    if (index < 0) {
        index = static_cast<std::int32_t>(dotCells_.size());
        dotCells_.push_back(DotCell{box, -1, 0});
    }
    DotCell& cell = dotCells_[static_cast<std::size_t>(index)];
    cell.bounds = {std::min(cell.bounds.left, box.left), std::min(cell.bounds.top, box.top),
                   std::max(cell.bounds.right, box.right), std::max(cell.bounds.bottom, box.bottom)};
    dots_.push_back(Dot{box, cell.first});
    cell.first = static_cast<std::int32_t>(dots_.size() - 1);
    ++cell.count;
    dotSumsStale_ = true;
}

std::int64_t LabelPlacer::dotsIn(long top, long left, long bottom, long right) const {
    const std::size_t side = static_cast<std::size_t>(dotCellsASide_ + 1);
    const auto sum = [&](long row, long column) {
        return static_cast<std::int64_t>(
            dotSums_[static_cast<std::size_t>(row) * side + static_cast<std::size_t>(column)]);
    };
    return sum(bottom + 1, right + 1) - sum(top, right + 1) - sum(bottom + 1, left) + sum(top, left);
}

void LabelPlacer::refreshDotSums() const {
    if (!dotSumsStale_) return;
    const std::size_t cells = static_cast<std::size_t>(dotCellsASide_);
    dotSums_.assign((cells + 1) * (cells + 1), 0);
    for (std::size_t row = 0; row < cells; ++row) {
        std::int32_t alongRow = 0;
        for (std::size_t column = 0; column < cells; ++column) {
            const std::int32_t index = dotCellIndex_[row * cells + column];
            if (index >= 0) alongRow += dotCells_[static_cast<std::size_t>(index)].count;
            dotSums_[(row + 1) * (cells + 1) + column + 1] = dotSums_[row * (cells + 1) + column + 1] + alongRow;
        }
    }
    dotSumsStale_ = false;
}

long LabelPlacer::dotCellAt(double at) const { return static_cast<long>(std::floor(at / dotCellSize_)); }

LabelBox LabelPlacer::dotCornersReaching(const LabelBox& box, double reach) const {
    // A dot's width a hair wider, for the rounding of its box's sides.
    const double across = reach + dotSize_ * (1 + 1e-9) + 1e-9;
    return {box.left - across, box.top - across, box.right + reach, box.bottom + reach};
}

template <typename Visit>
bool LabelPlacer::forEachDotNear(const LabelBox& corners, const LabelBox& near, Visit visit) const {
    const long last = dotCellsASide_ - 1;
    const auto within = [&](double at) { return std::clamp(dotCellAt(at), 0L, last); };
    const long top = within(corners.top), left = within(corners.left);
    const long bottom = within(corners.bottom), right = within(corners.right);
    for (long row = top; row <= bottom; ++row) {
        if (dotsIn(row, left, row, right) == 0) continue;  // a row with no dot
        for (long column = left; column <= right; ++column) {
            const std::int32_t index = dotCellIndex_[static_cast<std::size_t>(row * dotCellsASide_ + column)];
            if (index < 0) continue;
            const DotCell& cell = dotCells_[static_cast<std::size_t>(index)];
            if (!overlap(near, cell.bounds)) continue;
            for (std::int32_t dot = cell.first; dot >= 0; dot = dots_[static_cast<std::size_t>(dot)].next) {
                if (!visit(dots_[static_cast<std::size_t>(dot)].box)) return false;
            }
        }
    }
    return true;
}

std::int64_t LabelPlacer::dotsWithCornersIn(const LabelBox& corners) const {
    const long last = dotCellsASide_ - 1;
    const auto within = [&](double at) { return std::clamp(dotCellAt(at), 0L, last); };
    return dotsIn(within(corners.top), within(corners.left), within(corners.bottom), within(corners.right));
}

bool LabelPlacer::missesDots(const LabelBox& box) const {
    const long last = dotCellsASide_ - 1;
    refreshDotSums();
    // A dot kept in a cell the box covers whole reaches into the box (the
    // edge cells, which hold the dots beyond the edge too, are never whole).
    const long wholeTop = std::max(dotCellAt(box.top) + 1, 1L), wholeLeft = std::max(dotCellAt(box.left) + 1, 1L);
    const long wholeBottom = std::min(dotCellAt(box.bottom) - 1, last - 1);
    const long wholeRight = std::min(dotCellAt(box.right) - 1, last - 1);
    if (wholeTop <= wholeBottom && wholeLeft <= wholeRight && dotsIn(wholeTop, wholeLeft, wholeBottom, wholeRight) > 0)
        return false;
    const LabelBox corners = dotCornersReaching(box, 0);
    if (dotsWithCornersIn(corners) == 0) return true;
    return forEachDotNear(corners, box, [&](const LabelBox& dot) { return !overlap(box, dot); });
}

template <typename Visit>
bool LabelPlacer::forEachCell(const LabelBox& box, Visit visit) const {
    const auto cellOf = [&](double at) {
        return std::clamp(static_cast<long>(std::floor(at / cellSize_)), 0L, cellsASide_ - 1);
    };
    for (long row = cellOf(box.top); row <= cellOf(box.bottom); ++row) {
        for (long column = cellOf(box.left); column <= cellOf(box.right); ++column) {
            if (!visit(static_cast<std::size_t>(row * cellsASide_ + column))) return false;
        }
    }
    return true;
}

bool LabelPlacer::isFree(const LabelBox& box, int path, OverPaths over) const {
    if (box.left < 0 || box.top < 0 || box.right > imageSize_ || box.bottom > imageSize_) return false;
    if (!insideCircle(box)) return false;
    const bool missesLabels = forEachCell(box, [&](std::size_t cell) {
        for (const std::uint32_t index : cells_[cell]) {
            if (overlap(box, boxes_[index])) return false;
        }
        return true;
    });
    if (!missesLabels || lines_.empty()) return missesLabels;
    const double room = lineClearance();
    const LabelBox clear{box.left - room, box.top - room, box.right + room, box.bottom + room};
    // Another path may be crossed where they meet: a line from the centre
    // whose whole stretch under the label lies near it.
    const auto mayCross = [&](const Line& line) {
        if (line.path == LEADER || line.path == path || over == OverPaths::none) return false;
        if (over == OverPaths::any) return true;
        if (!circleCentre_ || line.from.x != circleCentre_->x || line.from.y != circleCentre_->y) return false;
        const std::optional<Stretch> under = stretchInside(line.from, line.to, clear);
        return under &&
               under->leave * std::hypot(line.to.x - line.from.x, line.to.y - line.from.y) <= MEETING_LINES * fontSize_;
    };
    return forEachCell(clear, [&](std::size_t cell) {
        for (const std::uint32_t index : lineCells_[cell]) {
            const Line& line = lines_[index];
            if (crosses(line.from, line.to, clear) && !mayCross(line)) return false;
        }
        return true;
    });
}

bool LabelPlacer::crossesNoLeader(ChartPoint from, ChartPoint to) const {
    const LabelBox span{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    return forEachCell(span, [&](std::size_t cell) {
        for (const std::uint32_t index : lineCells_[cell]) {
            const Line& line = lines_[index];
            if (line.path != LEADER) continue;
            if (segmentsCross(from, to, line.from, line.to) || nearSegment(from, line.from, line.to, LEADER_GAP) ||
                nearSegment(to, line.from, line.to, LEADER_GAP) || nearSegment(line.from, from, to, LEADER_GAP) ||
                nearSegment(line.to, from, to, LEADER_GAP)) {
                return false;
            }
        }
        return true;
    });
}

void LabelPlacer::reservePath(ChartPoint from, ChartPoint to, int path) { reserveLine(from, to, path); }

void LabelPlacer::reserveLine(ChartPoint from, ChartPoint to, int path) {
    lines_.push_back({from, to, path});
    // Kept in each cell it passes through (each cell a little larger, so
    // that one it grazes is not missed).
    const LabelBox span{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    forEachCell(span, [&](std::size_t cell) {
        const double row = static_cast<double>(static_cast<long>(cell) / cellsASide_);
        const double column = static_cast<double>(static_cast<long>(cell) % cellsASide_);
        const LabelBox square{column * cellSize_ - 1, row * cellSize_ - 1, (column + 1) * cellSize_ + 1,
                              (row + 1) * cellSize_ + 1};
        if (crosses(from, to, square)) lineCells_[cell].push_back(static_cast<std::uint32_t>(lines_.size() - 1));
        return true;
    });
}

bool LabelPlacer::crossesNoLabel(ChartPoint from, ChartPoint to) const {
    const LabelBox span{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    return forEachCell(span, [&](std::size_t cell) {
        for (const std::uint32_t index : cells_[cell]) {
            if (crosses(from, to, boxes_[index])) return false;
        }
        return true;
    });
}

bool LabelPlacer::nearestIsOwn(const LabelBox& placed, ChartPoint own) const {
    // Measured from the text itself, as a reader sees it: the box without
    // its margin.
    const LabelBox box{placed.left + MARGIN * fontSize_, placed.top, placed.right - MARGIN * fontSize_, placed.bottom};
    const auto squaredDistance = [&](double x, double y) {
        const double dx = std::max({box.left - x, 0.0, x - box.right});
        const double dy = std::max({box.top - y, 0.0, y - box.bottom});
        return dx * dx + dy * dy;
    };
    const double reach = squaredDistance(own.x, own.y), far = std::sqrt(reach);
    const LabelBox corners = dotCornersReaching(box, far);
    // In a crowd a name can't be told from its neighbours': refused at once.
    constexpr std::int64_t CROWD = 64;
    refreshDotSums();
    if (dotsWithCornersIn(corners) > CROWD) return false;
    const double half = dotSize_ / 2;
    const LabelBox near{box.left - far, box.top - far, box.right + far, box.bottom + far};
    return forEachDotNear(corners, near, [&](const LabelBox& dot) {
        const double x = dot.left + half, y = dot.top + half;
        if (std::fabs(x - own.x) < 1e-6 && std::fabs(y - own.y) < 1e-6) return true;  // its own (or a twin)
        // Nearer by a pixel at least: a name between two dots reads as either's.
        return squaredDistance(x, y) > (far + AMBIGUOUS) * (far + AMBIGUOUS);
    });
}

void LabelPlacer::keep(const LabelBox& box) {
    boxes_.push_back(box);
    forEachCell(box, [&](std::size_t cell) {
        cells_[cell].push_back(static_cast<std::uint32_t>(boxes_.size() - 1));
        return true;
    });
}

}  // namespace beamheading
