#include "locator.h"

#include <cmath>

#include "text_columns.h"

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
// is `degrees` from it, with `perDegree` subsquares a degree. The product is
// exact (a single-precision value times 12 or 24), so a position on an edge
// is never pushed across it by rounding.
int subsquareOf(double degrees, double perDegree) {
    const double index = std::floor(degrees * perDegree);
    if (!(index >= 0)) return 0;  // below the grid, or not a number
    return index >= SUBSQUARES ? SUBSQUARES - 1 : static_cast<int>(index);
}

}  // namespace

std::string locatorOf(Position position) {
    const int east = subsquareOf(180.0 - static_cast<double>(position.longitude), 12.0);
    const int north = subsquareOf(static_cast<double>(position.latitude) + 90.0, 24.0);
    return {static_cast<char>('A' + east / 240),      static_cast<char>('A' + north / 240),
            static_cast<char>('0' + east % 240 / 24), static_cast<char>('0' + north % 240 / 24),
            static_cast<char>('a' + east % 24),       static_cast<char>('a' + north % 24)};
}

std::optional<Position> parseLocator(std::string_view text) {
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
    return Position{static_cast<float>(north / 2.0 - 90.0), static_cast<float>(180.0 - east)};
}

}  // namespace beamheading
