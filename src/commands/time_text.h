#pragma once
// Dates and times typed on the command line, all UTC:
//   DATE  2026-12-22
//   TIME  now, 2026-12-22T18:30Z, 2026-12-22T18:30 or "2026-12-22 18:30"
//         (a time without a zone is UTC)
// Anything else throws UsageError naming the forms.

#include <cstdint>
#include <string_view>

namespace beamheading {

/// The midnight (00:00 UTC) beginning the day, in seconds since 1970.
std::int64_t midnightOfDate(std::string_view text);

/// The moment, in seconds since 1970; "now" is `now`.
std::int64_t momentOfTime(std::string_view text, std::int64_t now);

}  // namespace beamheading
