#include "masked_number.h"

#include <cmath>
#include <cstdint>

namespace beamheading {

std::string formatMaskedNumber(std::string_view mask, double value) {
    const std::size_t point = mask.find('.');
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mask.size() - point - 1);
    const bool thousands = mask.find(',') != std::string_view::npos;

    // Scaling a float's value by 10 is exact in double, so std::round sees
    // the exact value and rounds halves away from zero.
    double scaled = std::isnan(value) ? 0.0 : value;
    for (int i = 0; i < decimals; ++i) scaled *= 10.0;
    scaled = std::round(scaled);
    const bool negative = scaled < 0;
    // Anything past 2^63 can't come from a float heading, distance or count;
    // it is held there rather than overflowing.
    const double magnitude = std::fmin(std::fabs(scaled), 9.2e18);
    std::uint64_t units = static_cast<std::uint64_t>(magnitude);

    // Built from the right: decimals, point, digits with their commas, sign.
    char text[48];
    char* at = text + sizeof text;
    for (int i = 0; i < decimals; ++i) {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0) *--at = '.';
    int digits = 0;
    do {
        if (thousands && digits > 0 && digits % 3 == 0) *--at = ',';
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
        ++digits;
    } while (units > 0);
    if (negative) *--at = '-';

    const std::size_t length = static_cast<std::size_t>(text + sizeof text - at);
    std::string result;
    if (length < mask.size()) result.assign(mask.size() - length, ' ');
    result.append(at, length);
    return result;
}

}  // namespace beamheading
