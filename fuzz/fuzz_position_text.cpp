// Fuzzes the positions typed on the command line and the land file: any
// text gives a position in range or a usage fault, never anything else; a
// locator names the square its centre lies in; any land text reads or is
// refused with a FatalError.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "beam/locator.h"
#include "commands/position_text.h"
#include "commands/usage_error.h"
#include "map/land_outlines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace beamheading;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const GeoPosition position = parsePosition(text);
        if (!(std::fabs(position.latitude) <= 90) || !(std::fabs(position.longitude) <= 180)) __builtin_trap();
        if (locatorOf(position).size() != 6) __builtin_trap();
    } catch (const UsageError&) {}
    if (const auto centre = parseLocator(text); centre && text.size() >= 6) {
        const std::string square = locatorOf(*centre);
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        for (std::size_t i = 0; i < 6; ++i) {
            if (lower(square[i]) != lower(text[i])) __builtin_trap();
        }
    }
    try {
        parseLandOutlines(text, "land.dat");
    } catch (const FatalError&) {}
    return 0;
}
