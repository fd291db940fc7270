/*
 * Finds a band by frequency or by name in one constant table; the pointers and the span handed out
 * point into it and stay valid while the program runs.
 */
#include "bands.h"

#include "base/text_columns.h"

namespace beamheading {

namespace {

// allBands passes this order on, so a new band goes in by frequency.
constexpr Band BANDS[] = {
    {"160m", 1800, 2000},   {"80m", 3500, 4000},      {"60m", 5250, 5450},   {"40m", 7000, 7300},
    {"30m", 10100, 10150},  {"20m", 14000, 14350},    {"17m", 18068, 18168}, {"15m", 21000, 21450},
    {"12m", 24890, 24990},  {"10m", 28000, 29700},    {"6m", 50000, 54000},  {"4m", 70000, 70500},
    {"2m", 144000, 148000}, {"70cm", 420000, 450000},
};

}  // namespace

const Band* bandOf(double kilohertz) {
    for (const Band& band : BANDS) {
        // Both edges count: 7300 is still 40m.
        if (kilohertz >= band.lowestKhz && kilohertz <= band.highestKhz) return &band;
    }
    return nullptr;
}

const Band* bandNamed(std::string_view name) {
    for (const Band& band : BANDS) {
        if (sameIgnoringCase(name, band.name)) return &band;
    }
    return nullptr;
}

std::span<const Band> allBands() { return BANDS; }

}  // namespace beamheading
