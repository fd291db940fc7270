/*
 * Converts between calendar dates and time since 1970 in whole numbers, on both sides of the
 * epoch. Both directions count years from March, which puts the leap day at a year's end.
 */
#include "calendar.h"

#include <cstdio>

namespace beamheading {

std::int64_t daysFromCivil(int year, int month, int day) {
    // Howard Hinnant's algorithm for days from civil dates.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted first: -1 becomes -400 and
    // falls in era -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01, era 4 and day 135080 of it give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

UtcSeconds midnightOf(UtcSeconds moment) {
    constexpr UtcSeconds DAY = 86400;
    // The second remainder makes the seconds into the day non-negative: moment -1 gives 86399,
    // hence midnight -86400.
    return moment - ((moment % DAY) + DAY) % DAY;
}

CivilDate civilDateOf(UtcSeconds moment) {
    // Howard Hinnant's inverse of daysFromCivil.
    const std::int64_t days = midnightOf(moment) / 86400 + 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Leap days are taken out before dividing, or an era's last day, 146096, would land in year
    // 400 instead of 399.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

std::string dateText(UtcSeconds moment) {
    const CivilDate date = civilDateOf(moment);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(date.year), date.month, date.day);
    return text;
}

}  // namespace beamheading
