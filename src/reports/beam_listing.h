#pragma once
// The one listing loop: each city of the table read in turn, its beam from
// the station worked out with the heading carried from the city before (see
// beam.h), and handed to a line writer. The screen listing, the search, the
// command line's reports and the map all go through it. The table is read
// one record at a time: memory does not grow with it.

#include <string>
#include <string_view>

#include "beam.h"
#include "city_table.h"
#include "record_reader.h"

namespace beamheading {

/// One place of a report and its beam.
struct BeamRow {
    long number;                    // the running number in the table, or among the positions typed
    std::string_view name;          // the city's name, or the position as typed
    std::string_view stateCountry;  // empty for a typed position
    Position position;
    BeamResult result;
};

/// True when the name begins with exactly `prefix` (case-sensitive, no
/// trimming). An empty prefix matches every name.
bool matchesPrefix(std::string_view name, std::string_view prefix);

/// True when the name begins with `prefix`, ASCII letters in either case
/// matching; any other byte (an accented letter, another script) only as typed.
bool matchesPrefixIgnoringCase(std::string_view name, std::string_view prefix);

/// Which cities of the table a listing takes, by the first letters of their names.
struct NameFilter {
    enum class Match { Every, Prefix, PrefixIgnoringCase };
    Match match = Match::Every;
    std::string prefix;

    bool takes(std::string_view name) const {
        switch (match) {
        case Match::Every: return true;
        case Match::Prefix: return matchesPrefix(name, prefix);
        case Match::PrefixIgnoringCase: return matchesPrefixIgnoringCase(name, prefix);
        }
        return true;
    }
};

/// Reads the table to its end and closes it, calling write(row) for each
/// city the filter takes, in table order; the row's texts last until write
/// returns. `previousHeading` comes in and goes out as the last heading
/// worked out.
template <typename Write>
void listTable(RecordReader& table, const BeamStation& station, const NameFilter& filter, float& previousHeading,
               Write&& write) {
    CityRecord city;
    for (long number = 1; !table.atEnd(); ++number) {
        readCity(table, city);
        if (!filter.takes(city.name)) continue;
        const Position position{city.latitude, city.longitude};
        const BeamResult result = computeBeam(station, position, previousHeading);
        previousHeading = result.headingDeg;
        write(BeamRow{number, city.name, city.stateCountry, position, result});
    }
    table.close();
}

}  // namespace beamheading
