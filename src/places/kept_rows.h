#pragma once
// The rows of a report held in memory, for a sorted report and the map: the
// texts of every row in one shared buffer, each row a few numbers (about 50
// bytes a city with its name and state, as the bench table's are; the
// vector's growth at most doubles it).

#include <string>
#include <vector>

#include "beam_row.h"

namespace beamheading {

enum class SortOrder { Table, Heading, Distance, Name, Prefix };

class KeptRows {
public:
    /// Keeps a copy of the row and its texts.
    void add(const BeamRow& row);
    /// Orders the rows kept; rows that tie keep the order they were added in.
    void sort(SortOrder order);
    std::size_t size() const { return rows_.size(); }
    /// The row at `index`; its texts live as long as this object.
    BeamRow at(std::size_t index) const;

private:
    struct Kept {
        long number;
        std::size_t textStart;  // the name, then the state, in texts_
        unsigned nameSize;
        unsigned stateSize;
        GeoPosition position;
        GreatCirclePath path;
    };
    std::string_view nameOf(const Kept& row) const {
        return std::string_view(texts_).substr(row.textStart, row.nameSize);
    }

    std::vector<Kept> rows_;
    std::string texts_;
};

}  // namespace beamheading
