// Fuzzes the reading of number entries: any text gives a number or a
// refusal, and a number always agrees with the correctly rounded reading.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/plain_numbers.h"
#include "console/entry_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace beamheading;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    parseNumberEntry(text);
    parseNumberPairEntry(text);
    if (const auto value = parseDecimal(text)) {
        if (!std::isfinite(*value)) __builtin_trap();
        std::string_view digits = text;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        float expected = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        if (expected != *value || std::signbit(expected) != std::signbit(*value)) __builtin_trap();
    }
    return 0;
}
