/*
 * Turns typed dates and times into seconds since 1970, refusing malformed text with a UsageError.
 * Both public functions share one date parser, which looks at the first ten characters only; each
 * caller must therefore judge the length or the rest of the text itself.
 */
#include "time_text.h"

#include <charconv>
#include <string>

#include "sun/calendar.h"
#include "usage_error.h"

namespace beamheading {

namespace {

// A whole number of exactly `digits` digits at `at`, within `least`..`most`.
bool numberAt(std::string_view text, std::size_t at, std::size_t digits, int least, int most, int& value) {
    if (at + digits > text.size()) return false;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + digits, value);
    // The end test refuses a number that stops early, such as "1x". The value may be written even
    // when the answer is false, so callers use it only on true.
    return error == std::errc() && end == text.data() + at + digits && value >= least && value <= most;
}

// "2026-12-22" at the start of `text`: its midnight, or false.
bool dateAt(std::string_view text, std::int64_t& midnight) {
    int year = 0, month = 0, day = 0;
    // The length is tested first, which makes the fixed positions below valid to read.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
    if (!numberAt(text, 0, 4, 1, 9999, year) || !numberAt(text, 5, 2, 1, 12, month) ||
        !numberAt(text, 8, 2, 1, 31, day)) {
        return false;
    }
    // February has 29 here; the leap test below takes the day back in common years, so 2000-02-29
    // passes and 1900-02-29 fails. The month is already within 1..12, as the index needs.
    static constexpr int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > DAYS[month - 1] || (month == 2 && day == 29 && !leap)) return false;
    midnight = daysFromCivil(year, month, day) * 86400;
    return true;
}

}  // namespace

std::int64_t midnightOfDate(std::string_view text) {
    std::int64_t midnight = 0;
    if (text.size() != 10 || !dateAt(text, midnight)) {
        throw UsageError("--sun takes a date as 2026-12-22, not '" + std::string(text) + "'");
    }
    return midnight;
}

std::int64_t momentOfTime(std::string_view text, std::int64_t now) {
    if (text == "now") return now;
    std::int64_t midnight = 0;
    int hour = 0, minute = 0;
    std::string_view rest = text.size() > 10 ? text.substr(10) : std::string_view();
    const bool zoned = !rest.empty() && rest.back() == 'Z';
    if (zoned) rest.remove_suffix(1);
    // With any Z removed, the rest must be six characters such as "T18:30". Its size is tested
    // before it is indexed, and a Z is accepted only with the T form.
    const bool formed = dateAt(text, midnight) && rest.size() == 6 && (rest[0] == 'T' || rest[0] == ' ') &&
                        numberAt(rest, 1, 2, 0, 23, hour) && rest[3] == ':' && numberAt(rest, 4, 2, 0, 59, minute) &&
                        !(zoned && rest[0] == ' ');
    if (!formed) {
        throw UsageError(
            "--at takes now, or a time in UTC as 2026-12-22T18:30Z, 2026-12-22T18:30 or\n"
            "\"2026-12-22 18:30\", not '" +
            std::string(text) + "'");
    }
    // 18:30 adds 64800 + 1800 = 66600 seconds to the midnight.
    return midnight + hour * 3600 + minute * 60;
}

}  // namespace beamheading
