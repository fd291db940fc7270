/*
 * Turns typed text into floats: surrounding blanks go first, an empty remainder counts as zero,
 * and an empty optional reports text that parseDecimal refused.
 */
#include "entry_values.h"

#include "base/plain_numbers.h"

namespace beamheading {

std::optional<float> parseNumberEntry(std::string_view entry) {
    const std::string_view number = trimBlanks(entry);
    if (number.empty()) return 0.0f;
    return parseDecimal(number);
}

std::optional<std::pair<float, float>> parseNumberPairEntry(std::string_view entry) {
    const std::string_view pair = trimBlanks(entry);
    if (pair.empty()) return std::pair{0.0f, 0.0f};
    const std::size_t comma = pair.find(',');
    if (comma == std::string_view::npos) {
        const auto first = parseDecimal(pair);
        if (!first) return std::nullopt;
        return std::pair{*first, 0.0f};
    }
    // Neither side defaults to zero here: "5," hands parseDecimal an empty second text, while "5"
    // alone returned 5 and 0 above.
    const auto first = parseDecimal(trimBlanks(pair.substr(0, comma)));
    const auto second = parseDecimal(trimBlanks(pair.substr(comma + 1)));
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

}  // namespace beamheading
