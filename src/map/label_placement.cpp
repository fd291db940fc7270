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

bool overlap(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

double LabelPlacer::widthOf(std::string_view text, double scale) const {
    return (textWidthInEms(text) * scale + 2 * MARGIN) * fontSize_;
}

LabelPlacer::LabelPlacer(double imageSize, double fontSize, double dotSize)
    : imageSize_(imageSize),
      fontSize_(fontSize),
      cellSize_(fontSize * 2),
      // The dots' cells: at least a dot across, and never more than 2,048 a
      // side, so that their index stays a few megabytes whatever the image.
      dotCellSize_(std::max({dotSize, 1.0, imageSize / 2048})),
      dotCellsASide_(static_cast<long>(std::ceil(imageSize / dotCellSize_)) + 1),
      dotCellIndex_(static_cast<std::size_t>(dotCellsASide_ * dotCellsASide_), -1) {}

long LabelPlacer::dotCellOf(long row, long column) const {
    row = std::clamp(row, 0L, dotCellsASide_ - 1);
    column = std::clamp(column, 0L, dotCellsASide_ - 1);
    return row * dotCellsASide_ + column;
}

std::optional<PlacedLabel> LabelPlacer::place(ChartPoint dot, std::string_view text, double scale) {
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
        if (box.left < 0 || box.top < 0 || box.right > imageSize_ || box.bottom > imageSize_) continue;
        if (!insideCircle(box)) continue;
        if (!isFree(box) || !missesDots(box)) continue;
        keep(box);
        return PlacedLabel{box.left + MARGIN * fontSize_, box.bottom - height * 0.2, std::nullopt};
    }
    return std::nullopt;
}

std::optional<PlacedLabel> LabelPlacer::placeAway(ChartPoint dot, std::string_view text) {
    const double width = widthOf(text);
    const double height = fontSize_;
    for (const double distance : {2.5, 4.0, 5.5}) {
        for (int direction = 0; direction < 8; ++direction) {
            const double angle = direction * std::numbers::pi / 4;
            const double dx = std::cos(angle) * distance * height, dy = -std::sin(angle) * distance * height;
            // The box's side toward the dot faces it: right of it to the right, and so on.
            const double left = dx > 0.5 ? dot.x + dx : dx < -0.5 ? dot.x + dx - width : dot.x - width / 2;
            const double top = dot.y + dy - height / 2;
            const LabelBox box{left, top, left + width, top + height};
            if (box.left < 0 || box.top < 0 || box.right > imageSize_ || box.bottom > imageSize_) continue;
            if (!insideCircle(box) || !isFree(box) || !missesDots(box)) continue;
            keep(box);
            const ChartPoint end{std::clamp(dot.x, box.left, box.right), std::clamp(dot.y, box.top, box.bottom)};
            return PlacedLabel{box.left + MARGIN * fontSize_, box.bottom - height * 0.2, end};
        }
    }
    return std::nullopt;
}

PlacedLabel LabelPlacer::placeAnyway(ChartPoint dot, std::string_view text, double scale) {
    const double width = widthOf(text, scale);
    const LabelBox box{dot.x + GAP, dot.y - fontSize_ / 2, dot.x + GAP + width, dot.y + fontSize_ / 2};
    keep(box);
    return {box.left + MARGIN * fontSize_, box.bottom - fontSize_ * 0.2, std::nullopt};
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
    return std::hypot(dx, dy) < circleRadius_;
}

void LabelPlacer::reserveDot(const LabelBox& box) {
    forEachDotCell(box, [&](long key) {
        std::int32_t& index = dotCellIndex_[static_cast<std::size_t>(key)];
        if (index < 0) {
            index = static_cast<std::int32_t>(dotCells_.size());
            dotCells_.push_back(DotCell{box, {}});
        }
        DotCell& cell = dotCells_[static_cast<std::size_t>(index)];
        cell.bounds = {std::min(cell.bounds.left, box.left), std::min(cell.bounds.top, box.top),
                       std::max(cell.bounds.right, box.right), std::max(cell.bounds.bottom, box.bottom)};
        cell.dots.push_back(box);
        return true;
    });
}

bool LabelPlacer::missesDots(const LabelBox& box) const {
    return forEachDotCell(box, [&](long key) {
        const std::int32_t index = dotCellIndex_[static_cast<std::size_t>(key)];
        if (index < 0) return true;
        const DotCell& cell = dotCells_[static_cast<std::size_t>(index)];
        if (!overlap(box, cell.bounds)) return true;
        for (const LabelBox& dot : cell.dots) {
            if (overlap(box, dot)) return false;
        }
        return true;
    });
}

template <typename Visit>
bool LabelPlacer::forEachDotCell(const LabelBox& box, Visit visit) const {
    const auto cellOf = [&](double at) { return static_cast<long>(std::floor(at / dotCellSize_)); };
    const long lastRow = std::clamp(cellOf(box.bottom), 0L, dotCellsASide_ - 1);
    const long lastColumn = std::clamp(cellOf(box.right), 0L, dotCellsASide_ - 1);
    for (long row = std::clamp(cellOf(box.top), 0L, dotCellsASide_ - 1); row <= lastRow; ++row) {
        for (long column = std::clamp(cellOf(box.left), 0L, dotCellsASide_ - 1); column <= lastColumn; ++column) {
            if (!visit(dotCellOf(row, column))) return false;
        }
    }
    return true;
}

template <typename Visit>
bool LabelPlacer::forEachCell(const LabelBox& box, double cellSize, Visit visit) {
    const auto cellOf = [&](double at) { return static_cast<long>(std::floor(at / cellSize)); };
    for (long row = cellOf(box.top); row <= cellOf(box.bottom); ++row) {
        for (long column = cellOf(box.left); column <= cellOf(box.right); ++column) {
            if (!visit(row * 100003 + column)) return false;
        }
    }
    return true;
}

bool LabelPlacer::isFree(const LabelBox& box) const {
    return forEachCell(box, cellSize_, [&](long key) {
        const auto cell = cells_.find(key);
        if (cell == cells_.end()) return true;
        for (const std::size_t index : cell->second) {
            if (overlap(box, boxes_[index])) return false;
        }
        return true;
    });
}

void LabelPlacer::keep(const LabelBox& box) {
    boxes_.push_back(box);
    forEachCell(box, cellSize_, [&](long key) {
        cells_[key].push_back(boxes_.size() - 1);
        return true;
    });
}

}  // namespace beamheading
