#include "masked_number.h"

#include <charconv>
#include <cmath>

namespace beamheading {

namespace {

// The whole digits, the point and the decimals, with a comma between each
// group of three whole digits when the mask asks for it; `digits` holds at
// least decimals + 1 digits.
std::string punctuate(std::string_view digits, const NumberMask& mask, bool negative) {
    const std::size_t decimals = static_cast<std::size_t>(mask.decimals);
    const std::string_view whole = digits.substr(0, digits.size() - decimals);
    std::string text;
    text.reserve(mask.width + whole.size() / 3 + 2);
    if (negative) text += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (mask.thousands && i > 0 && (whole.size() - i) % 3 == 0) text += ',';
        text += whole[i];
    }
    if (decimals > 0) {
        text += '.';
        text += digits.substr(whole.size());
    }
    if (text.size() < mask.width) text.insert(0, mask.width - text.size(), ' ');
    return text;
}

}  // namespace

std::string formatMaskedNumber(const NumberMask& mask, float value) {
    // A float times a power of ten up to 10^12 is exact in double, so
    // std::round sees the exact value and takes halves away from zero. The
    // rounded value is a whole number, which std::to_chars writes exactly.
    double scaled = std::isfinite(value) ? static_cast<double>(value) : 0.0;
    for (int i = 0; i < mask.decimals; ++i) scaled *= 10.0;
    if (!std::isfinite(scaled)) scaled = 0.0;  // only a mask of hundreds of decimals gets here
    const double units = std::round(std::fabs(scaled));
    char buffer[320];  // the whole digits of any double
    char* const end = std::to_chars(buffer, buffer + sizeof buffer, units, std::chars_format::fixed, 0).ptr;
    std::string digits(buffer, static_cast<std::size_t>(end - buffer));
    // A value below 1 keeps its zero before the point: 0.4 from the digit 4.
    const auto needed = static_cast<std::size_t>(mask.decimals) + 1;
    if (digits.size() < needed) digits.insert(0, needed - digits.size(), '0');
    return punctuate(digits, mask, scaled < 0 && units != 0);
}

std::string formatMaskedNumber(const NumberMask& mask, long value) {
    // A whole number has no decimals of its own: zeros after the point.
    char digits[32];
    const unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    const auto written = std::to_chars(digits, digits + sizeof digits, magnitude);
    std::string all(digits, written.ptr);
    all.append(static_cast<std::size_t>(mask.decimals), '0');
    return punctuate(all, mask, value < 0);
}

}  // namespace beamheading
