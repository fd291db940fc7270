// Fuzzes the cluster's lines with text of any bytes: a spot line, a WWV or
// WCY line, and what the desk and spots make of them. Never a crash, a hang
// or a leak; a spot's call and spotter are never empty and its time of day
// is a real one; a solar figure is given or -1.

#include <cstdint>
#include <string_view>

#include "cluster/solar_line.h"
#include "cluster/spot_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto spot = beamheading::parseSpotLine(text)) {
        if (spot->call.empty() || spot->spotter.empty()) __builtin_trap();
        if (spot->minuteOfDay < 0 || spot->minuteOfDay >= 1440) __builtin_trap();
        if (!(spot->kilohertz > 0)) __builtin_trap();
    }
    if (const auto solar = beamheading::parseSolarLine(text)) {
        if (solar->kIndex < -1 || solar->aIndex < -1 || solar->flux < -1) __builtin_trap();
        static_cast<void>(beamheading::solarText(*solar));
    }
    return 0;
}
