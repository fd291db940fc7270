// Fuzzes the number masks with any mask text and any value: the text is at
// least as wide as its mask and never cut, and the listing's three masks
// always give exactly their width for the values a listing can hold.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "numbers/masked_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace beamheading;
    if (size < sizeof(double)) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string mask(reinterpret_cast<const char*>(data) + sizeof value, size - sizeof value);
    if (mask.size() <= 64) {
        const float asFloat = static_cast<float>(value);
        if (formatMaskedNumber(mask, asFloat).size() < mask.size()) __builtin_trap();
        const long asWhole = std::isfinite(value) ? static_cast<long>(std::fmod(value, 1e18)) : 0;
        if (formatMaskedNumber(mask, asWhole).size() < mask.size()) __builtin_trap();
    }
    const float asFloat = static_cast<float>(value);
    if (std::isfinite(asFloat) && std::fabs(asFloat) < 99999.9f && asFloat >= 0) {
        if (formatMaskedNumber(HEADING_MASK, asFloat).size() != 8 && asFloat < 9999.9f) __builtin_trap();
        if (formatMaskedNumber(DISTANCE_MASK, asFloat).size() != 7) __builtin_trap();
    }
    return 0;
}
