#pragma once
// Days and dates in UTC, the proleptic Gregorian calendar: what the sun's
// arithmetic and the reports' dates share.

#include <cstdint>
#include <string>

namespace beamheading {

/// A moment: seconds since 1970-01-01 00:00 UTC.
using UtcSeconds = std::int64_t;

/// The days since 1970-01-01 of a calendar date.
std::int64_t daysFromCivil(int year, int month, int day);

/// The midnight (00:00 UTC) that begins the day of `moment`.
UtcSeconds midnightOf(UtcSeconds moment);

/// The date of the day of `moment`, as "2026-12-22".
std::string dateText(UtcSeconds moment);

/// The day a moment falls on (UTC), as numbers.
struct CivilDate {
    std::int64_t year;
    unsigned month, day;
};
CivilDate civilDateOf(UtcSeconds moment);

}  // namespace beamheading
