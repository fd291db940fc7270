#include "locator.h"

#include <cmath>

#include "base/text_columns.h"

namespace beamheading {

namespace {

// The size of each division, in degrees of longitude; latitude's are half.
constexpr double FIELD_DEGREES = 20.0;
constexpr double SQUARE_DEGREES = 2.0;
constexpr double SUBSQUARE_DEGREES = 2.0 / 24.0;
constexpr double EXTENDED_DEGREES = SUBSQUARE_DEGREES / 10.0;

// Subsquares across the grid each way: 18 fields x 10 squares x 24.
constexpr int SUBSQUARES = 18 * 10 * 24;

// Which subsquare, counted from the grid's origin, holds a coordinate that
// is `degrees` north or east of the equator or Greenwich, with `perDegree`
// subsquares a degree. The coordinate is scaled before the origin's whole
// number of subsquares is added, so that nothing is lost to the sum: a
// coordinate a hair below zero stays below it.
int subsquareOf(double degrees, double perDegree) {
    const double index = std::floor(degrees * perDegree) + SUBSQUARES / 2;
    if (!(index >= 0)) return 0;  // below the grid, or not a number
    return index >= SUBSQUARES ? SUBSQUARES - 1 : static_cast<int>(index);
}

}  // namespace

std::string locatorOf(GeoPosition position) {
    const int east = subsquareOf(-position.longitude, 12.0);
    const int north = subsquareOf(position.latitude, 24.0);
    return {static_cast<char>('A' + east / 240),      static_cast<char>('A' + north / 240),
            static_cast<char>('0' + east % 240 / 24), static_cast<char>('0' + north % 240 / 24),
            static_cast<char>('a' + east % 24),       static_cast<char>('a' + north % 24)};
}

std::optional<GeoPosition> parseLocator(std::string_view text) {
    if (text.size() != 2 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
    // Each pair of characters: field letters, square digits, subsquare
    // letters, extended square digits.
    static constexpr double SIZES[] = {FIELD_DEGREES, SQUARE_DEGREES, SUBSQUARE_DEGREES, EXTENDED_DEGREES};
    static constexpr int COUNTS[] = {18, 10, 24, 10};
    const auto indexOf = [](char c, std::size_t pair) {
        if (pair % 2 == 1) return c >= '0' && c <= '9' ? c - '0' : -1;
        const char small = lowerAscii(c);
        return small >= 'a' && small < 'a' + COUNTS[pair] ? small - 'a' : -1;
    };
    double east = 0;
    double north = 0;  // in half degrees, as in locatorOf
    double size = 0;
    for (std::size_t pair = 0; pair * 2 < text.size(); ++pair) {
        const int eastIndex = indexOf(text[pair * 2], pair);
        const int northIndex = indexOf(text[pair * 2 + 1], pair);
        if (eastIndex < 0 || northIndex < 0) return std::nullopt;
        size = SIZES[pair];
        east += eastIndex * size;
        north += northIndex * size;
    }
    east += size / 2;
    north += size / 2;
    return GeoPosition{north / 2.0 - 90.0, 180.0 - east};
}

}  // namespace beamheading
