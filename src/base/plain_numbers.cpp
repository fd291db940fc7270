/*
 * Trims blanks and converts between text and numbers through std::from_chars and std::to_chars.
 * parseDecimal walks the text once to check its shape and converts it only then; it skips no
 * blanks, so padded text has to go through trimBlanks first.
 */
#include "plain_numbers.h"

#include <charconv>
#include <cmath>

namespace beamheading {

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<float> parseDecimal(std::string_view text) {
    // std::from_chars is locale-free and correctly rounded, but it takes no
    // leading '+' and would take "inf" and "nan": the shape is checked first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::size_t at = (!text.empty() && text.front() == '-') ? 1 : 0;
    const auto skipDigits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at > start;
    };
    bool digits = skipDigits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        // skipDigits stands first so that it runs even when digits is already true: "5." keeps the
        // true from its 5, ".5" gets it from the fraction, and "." has neither and is refused.
        digits = skipDigits() || digits;
    }
    if (!digits) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        // An exponent mark needs digits after it: "1e" and "1e+" end here.
        if (!skipDigits()) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string significantText(double value, int digits) {
    char text[64];
    // + 0.0: a negative zero is written "0".
    const auto result = std::to_chars(text, text + sizeof text, value + 0.0, std::chars_format::general, digits);
    // to_chars writes no terminating zero, so result.ptr marks the end.
    return std::string(text, result.ptr);
}

}  // namespace beamheading
