#include "entry_values.h"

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
        digits = skipDigits() || digits;
    }
    if (!digits) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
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
    const auto first = parseDecimal(trimBlanks(pair.substr(0, comma)));
    const auto second = parseDecimal(trimBlanks(pair.substr(comma + 1)));
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

}  // namespace beamheading
