#pragma once
// The one listing loop: each city of the table read in turn, its beam from
// the station worked out, and handed to a line writer. The screen listing,
// the search, the command line's reports and the map all go through it. The
// table is read one record at a time: memory does not grow with it.
//
// Two arithmetics: the interactive listing's single precision, step by
// step, with the heading carried from the city before (beam.h), for the
// interactive program and the command line's plain list and find; and the
// double-precision great circle (great_circle.h) for every other output.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/search_fold.h"
#include "beam/beam.h"
#include "beam/great_circle.h"
#include "datafiles/city_table.h"
#include "datafiles/record_reader.h"
#include "places/beam_row.h"

namespace beamheading {

enum class Arithmetic { Listing, Exact };

/// Works out the beams of one listing from one station, in one arithmetic.
class BeamWorker {
public:
    /// `previousHeading` is the listing arithmetic's carried heading: it
    /// comes in, and goes out as the last heading worked out.
    BeamWorker(GeoPosition station, Arithmetic arithmetic, float& previousHeading)
        : arithmetic_(arithmetic),
          listing_(Position{static_cast<float>(station.latitude), static_cast<float>(station.longitude)}),
          exact_(station),
          station_(station),
          previousHeading_(previousHeading) {}

    GreatCirclePath operator()(GeoPosition place) {
        if (arithmetic_ == Arithmetic::Exact) return greatCirclePath(exact_, place);
        const Position city{static_cast<float>(place.latitude), static_cast<float>(place.longitude)};
        const BeamResult result = computeBeam(listing_, city, previousHeading_);
        previousHeading_ = result.headingDeg;
        return {result.headingDeg, result.distanceMiles};
    }

    /// The same for a city of a table, whose numbers hold seven significant
    /// digits: a latitude or longitude the station's to those digits is the
    /// station's own (the two differ by the reading's rounding alone), so
    /// that no heading comes of that rounding; at both, the city is the
    /// station's own place, with none.
    GreatCirclePath toTableCity(GeoPosition place) {
        if (arithmetic_ != Arithmetic::Exact) return (*this)(place);
        const bool sameLatitude = sameToSevenDigits(place.latitude, station_.latitude);
        const bool sameLongitude = sameToSevenDigits(place.longitude, station_.longitude);
        if (sameLatitude && sameLongitude) return {0, 0};
        if (sameLatitude) place.latitude = station_.latitude;
        if (sameLongitude) place.longitude = station_.longitude;
        return greatCirclePath(exact_, place);
    }

private:
    static bool sameToSevenDigits(double a, double b) {
        // Half a unit of the seventh digit is at most 0.00005 for degrees
        // below 1,000: most cities are turned away before the logarithm.
        if (std::fabs(a - b) > 0.00005) return false;
        const double larger = std::max(std::fabs(a), std::fabs(b));
        if (larger == 0) return true;
        const double unit = std::pow(10.0, std::floor(std::log10(larger)) - 6);
        return std::fabs(a - b) <= unit / 2;
    }

    Arithmetic arithmetic_;
    BeamStation listing_;
    GreatCircleStation exact_;
    GeoPosition station_;
    float& previousHeading_;
};

/// Which cities of the table a listing takes, by the first letters of their
/// names: every one, those that begin with exactly the prefix, or those
/// that begin with it when case and accents are set aside (search_fold.h).
class NameFilter {
public:
    enum class Match { Every, Prefix, PrefixFolded };
    NameFilter() = default;
    NameFilter(Match match, std::string prefix)
        : match_(match), prefix_(match == Match::PrefixFolded ? foldForSearch(prefix) : std::move(prefix)) {}

    bool takes(std::string_view name) const {
        switch (match_) {
        case Match::Every: return true;
        case Match::Prefix: return matchesPrefix(name, prefix_);
        case Match::PrefixFolded: return beginsFolded(name, prefix_);
        }
        return true;
    }

private:
    Match match_ = Match::Every;
    std::string prefix_;
};

/// Reads the table to its end and closes it, calling write(row) for each
/// city the filter takes, in table order; the row's texts last until write
/// returns.
template <typename Write>
void listTable(RecordReader& table, BeamWorker& beams, const NameFilter& filter, Write&& write) {
    CityRecord city;
    for (long number = 1; !table.atEnd(); ++number) {
        readCity(table, city);
        if (!filter.takes(city.name)) continue;
        const GeoPosition position{city.latitude, city.longitude};
        write(BeamRow{number, city.name, city.stateCountry, position, beams.toTableCity(position)});
    }
    table.close();
}

}  // namespace beamheading
