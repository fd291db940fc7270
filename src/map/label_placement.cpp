#include "label_placement.h"

#include <algorithm>
#include <cmath>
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
    : imageSize_(imageSize), fontSize_(fontSize), cellSize_(fontSize * 2), dotCellSize_(std::max(dotSize, 1.0)) {}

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
    forEachCell(box, dotCellSize_, [&](long key) {
        const auto [cell, added] = dotCells_.try_emplace(key, DotCell{box, {}});
        LabelBox& bounds = cell->second.bounds;
        if (!added) {
            bounds = {std::min(bounds.left, box.left), std::min(bounds.top, box.top), std::max(bounds.right, box.right),
                      std::max(bounds.bottom, box.bottom)};
        }
        cell->second.dots.push_back(box);
        return true;
    });
}

bool LabelPlacer::missesDots(const LabelBox& box) const {
    return forEachCell(box, dotCellSize_, [&](long key) {
        const auto cell = dotCells_.find(key);
        if (cell == dotCells_.end() || !overlap(box, cell->second.bounds)) return true;
        for (const LabelBox& dot : cell->second.dots) {
            if (overlap(box, dot)) return false;
        }
        return true;
    });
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
