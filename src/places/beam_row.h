#pragma once
// A place as every report and the map take it: its name and state or
// country, where it is, and its beam from the station.

#include <string_view>

#include "beam/beam.h"
#include "beam/great_circle.h"

namespace beamheading {

/// One place of a report and its beam.
struct BeamRow {
    long number;                    // the running number in the table, or among the positions typed
    std::string_view name;          // the city's name, or the position as typed
    std::string_view stateCountry;  // empty for a typed position
    GeoPosition position;
    GreatCirclePath path;  // the listing's single-precision values exactly, or the exact path
};

/// True when the name begins with exactly `prefix` (case-sensitive, no
/// trimming). An empty prefix matches every name.
inline bool matchesPrefix(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace beamheading
