#include "masked_number.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace beamheading {

namespace {

// Writes the digits from the right, ending at `end`: decimals, point, whole
// digits with their commas. Gives where they begin. 32-bit division by ten
// is the common, cheaper case.
template <typename Unsigned>
char* writeDigits(Unsigned units, const NumberMask& mask, char* end) {
    char* at = end;
    for (int i = 0; i < mask.decimals; ++i) {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (mask.decimals > 0) *--at = '.';
    for (int group = 0;; ++group) {
        if (mask.thousands && group > 0) *--at = ',';
        for (int i = 0; i < 3; ++i) {
            *--at = static_cast<char>('0' + units % 10);
            units /= 10;
            if (units == 0) break;
        }
        if (units == 0) break;
    }
    return at;
}

}  // namespace

std::string_view formatMaskedNumber(const NumberMask& mask, double value, char* room, std::size_t roomBytes) {
    const int decimals = mask.decimals;

    // Scaling a float's value by 10 is exact in double, so the rounding
    // sees the exact value and takes halves away from zero. Below 2^40 the
    // magnitude plus one half is exact too, and its whole part is the
    // rounded value; anything larger is rounded by std::round and held
    // below 2^63 (no float heading, distance or count comes near either).
    double scaled = std::isnan(value) ? 0.0 : value;
    for (int i = 0; i < decimals; ++i) scaled *= 10.0;
    const double magnitude = std::fabs(scaled);
    std::uint64_t units = magnitude < 0x1p40 ? static_cast<std::uint64_t>(magnitude + 0.5)
                                             : static_cast<std::uint64_t>(std::fmin(std::round(magnitude), 9.2e18));
    const bool negative = scaled < 0 && units != 0;  // never "-0"

    char* const end = room + roomBytes;
    char* at = units <= UINT32_MAX ? writeDigits(static_cast<std::uint32_t>(units), mask, end)
                                   : writeDigits(units, mask, end);
    if (negative) *--at = '-';

    const auto length = static_cast<std::size_t>(end - at);
    if (length < mask.width) {
        const std::size_t padding = mask.width - length;
        if (padding <= 8 && static_cast<std::size_t>(at - room) >= 8) {
            std::memcpy(at - 8, "        ", 8);  // one store, for the short paddings of the listing
        } else {
            std::memset(at - padding, ' ', padding);
        }
        at -= padding;
    }
    return std::string_view(at, static_cast<std::size_t>(end - at));
}

std::string formatMaskedNumber(std::string_view mask, double value) {
    std::string room(mask.size() + 32, ' ');
    return std::string(formatMaskedNumber(NumberMask(mask), value, room.data(), room.size()));
}

}  // namespace beamheading
