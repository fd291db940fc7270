#include "entry_values.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace beamheading {

std::string_view trimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<float> parseDecimal(std::string_view text) {
    // One pass checks the shape (std::from_chars alone would take "inf",
    // "nan" and no leading '+') and gathers the digits for the fast path.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const bool negative = !text.empty() && text.front() == '-';
    std::size_t at = negative ? 1 : 0;
    std::uint64_t mantissa = 0;
    int digits = 0, significant = 0, fractionDigits = 0;
    const auto takeDigit = [&](char c) {
        ++digits;
        if (significant > 0 || c != '0') ++significant;
        if (significant <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    };
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') takeDigit(text[at++]);
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            takeDigit(text[at++]);
            ++fractionDigits;
        }
    }
    if (digits == 0) return std::nullopt;
    bool exponent = false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        exponent = true;
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        bool exponentDigits = false;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') { ++at; exponentDigits = true; }
        if (!exponentDigits) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    // The common case, a handful of digits: both the digits as a whole
    // number (below 2^24) and the power of ten (up to 10^10) are exact in
    // single precision, so one division gives the correctly rounded value,
    // exactly what std::from_chars gives.
    static constexpr float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    if (!exponent && significant <= 19 && mantissa <= (1u << 24) && fractionDigits <= 10) {
        const float value = static_cast<float>(mantissa) / powersOfTen[fractionDigits];
        return negative ? -value : value;
    }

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
