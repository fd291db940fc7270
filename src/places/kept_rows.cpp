#include "kept_rows.h"

#include <algorithm>
#include <cmath>

#include "numbers/number_text.h"

namespace beamheading {

namespace {

// A value that is not a number (from a position far out of range) sorts last.
double sortKey(double value) { return std::isnan(value) ? INFINITY : value; }

}  // namespace

void KeptRows::add(const BeamRow& row) {
    rows_.push_back({row.number, texts_.size(), static_cast<unsigned>(row.name.size()),
                     static_cast<unsigned>(row.stateCountry.size()), row.position, row.path});
    texts_.append(row.name);
    texts_.append(row.stateCountry);
}

void KeptRows::sort(SortOrder order) {
    switch (order) {
    case SortOrder::Table:
    case SortOrder::Prefix:  // the chart of entities' own order
        return;
    case SortOrder::Heading:
        // By the heading as printed: 359.96 is 0.0 and comes first; a place
        // with no heading (the station's own) before every other.
        std::stable_sort(rows_.begin(), rows_.end(), [](const Kept& a, const Kept& b) {
            const auto key = [](const Kept& row) {
                return hasHeading(row.path.distanceMiles) ? sortKey(headingToTenth(row.path.headingDeg)) : -1.0;
            };
            return key(a) < key(b);
        });
        return;
    case SortOrder::Distance:
        std::stable_sort(rows_.begin(), rows_.end(), [](const Kept& a, const Kept& b) {
            return sortKey(a.path.distanceMiles) < sortKey(b.path.distanceMiles);
        });
        return;
    case SortOrder::Name:
        // std::string_view compares bytes as unsigned char: byte order.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [this](const Kept& a, const Kept& b) { return nameOf(a) < nameOf(b); });
        return;
    }
}

BeamRow KeptRows::at(std::size_t index) const {
    const Kept& row = rows_[index];
    const std::string_view texts(texts_);
    return {row.number, nameOf(row), texts.substr(row.textStart + row.nameSize, row.stateSize), row.position, row.path};
}

}  // namespace beamheading
