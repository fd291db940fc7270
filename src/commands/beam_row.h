#pragma once
// One place of a report and its beam: what the listing shows of a city (or
// of a position typed on the command line) and what the wider report and
// the CSV file add to it.

#include <cmath>
#include <numbers>
#include <string_view>

#include "beam.h"

namespace beamheading {

/// 2 x pi x EARTH_RADIUS_MILES: 24,857.3 miles once round the earth.
inline constexpr double CIRCUMFERENCE_MILES = 2 * std::numbers::pi * EARTH_RADIUS_MILES;
inline constexpr double KILOMETRES_PER_MILE = 1.609344;  // the statute mile, exactly

struct BeamRow {
    long number;                   // the running number in the table, or among the positions typed
    std::string_view name;         // the city's name, or the position as typed
    std::string_view stateCountry; // empty for a typed position
    Position position;
    BeamResult result;
};

/// The heading the other way round the earth: the short path's plus 180.
inline float longPathHeading(const BeamResult& result) { return std::fmod(result.headingDeg + 180.0f, 360.0f); }

/// The distance the other way round: the circumference less the short path.
inline float longPathMiles(const BeamResult& result) {
    return static_cast<float>(CIRCUMFERENCE_MILES - static_cast<double>(result.distanceMiles));
}

inline float kilometresOf(float miles) { return static_cast<float>(static_cast<double>(miles) * KILOMETRES_PER_MILE); }

}  // namespace beamheading
