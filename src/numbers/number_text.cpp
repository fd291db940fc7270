/*
 * Turns headings, distances, running numbers, times and positions into the text that reports show.
 * Most string-returning functions wrap an append function or strip the padding off a masked
 * number. Headings are rounded as numbers before they become text, so that sorting and the long
 * path can work from the tenth shown.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "beam/beam_values.h"
#include "masked_number.h"

namespace beamheading {

std::string fixedText(double value, int decimals) {
    // Room for the largest double's 309 whole digits, a minus, a point and up to 89 decimals.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

std::string withoutPadding(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string oneDecimalText(double value) {
    std::string text;
    appendOneDecimal(text, value);
    return text;
}

void appendOneDecimal(std::string& out, double value) {
    // The mask "#.#" without its padding, written straight: the tenths
    // rounded as the masks round them (halves away from zero), a zero
    // before the point when there is no whole digit.
    const double scaled = std::isfinite(value * 10.0) ? value * 10.0 : 0.0;
    const double units = std::round(std::fabs(scaled));
    // The cast below needs a value that fits 64 bits, so larger ones go through the mask.
    if (!(units < 0x1p63)) {
        static constexpr NumberMask ONE_DECIMAL("#.#");
        out += withoutPadding(formatMaskedNumber(ONE_DECIMAL, value));
        return;
    }
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(units)).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    // -0.04 has 0 units and is written 0.0, without a minus.
    if (scaled < 0 && units != 0) out += '-';
    if (length == 1) {
        out += "0.";
    } else {
        out.append(digits, length - 1);
        out += '.';
    }
    out += digits[length - 1];
}

double headingToTenth(double headingDeg) {
    // 359.96 rounds to 360 and wraps to 0, while 359.94 stays 359.9.
    const double tenth = std::round(headingDeg * 10) / 10;
    return tenth >= 360 ? tenth - 360 : tenth;
}

// The inner rounding starts from the printed short heading; the outer one clears any binary
// residue of the sum and wraps 360 to 0.
double longPathHeadingToTenth(double headingDeg) { return headingToTenth(longPathHeading(headingToTenth(headingDeg))); }

bool hasHeading(double miles) { return miles > 0; }

std::string runningNumberText(long number) {
    std::string text;
    appendRunningNumber(text, number);
    return text;
}

void appendRunningNumber(std::string& out, long number) {
    static constexpr NumberMask COUNT(COUNT_MASK);
    appendMaskedNumber(out, COUNT, number);
}

std::string wholeText(long value) {
    static constexpr NumberMask WHOLE(DISTANCE_MASK);
    return withoutPadding(formatMaskedNumber(WHOLE, value));
}

std::string distanceColumn(double miles, bool kilometres) {
    std::string text;
    appendDistanceColumn(text, miles, kilometres);
    return text;
}

void appendDistanceColumn(std::string& out, double miles, bool kilometres) {
    static constexpr NumberMask DISTANCE(DISTANCE_MASK);
    appendMaskedNumber(out, DISTANCE, kilometres ? kilometresOf(miles) : miles);
}

std::string distanceText(double miles, bool kilometres) {
    return withoutPadding(distanceColumn(miles, kilometres)) + (kilometres ? " km" : " miles");
}

std::string timeOfDayText(double minutes) {
    // Rounding comes before the remainder, so 1439.6 gives 1440 and then 00:00. The remainder
    // keeps the sign: -1 stays -1 and becomes 1439, or 23:59.
    long whole = std::lround(minutes) % 1440;
    if (whole < 0) whole += 1440;
    const long hours = whole / 60, rest = whole % 60;
    return {static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10), ':',
            static_cast<char>('0' + rest / 10), static_cast<char>('0' + rest % 10)};
}

std::string positionText(double latitude, double westLongitude) {
    // West is positive here; a zero latitude reads N and a zero longitude E.
    return fixedText(std::fabs(latitude), 4) + (latitude < 0 ? " S, " : " N, ") +
           fixedText(std::fabs(westLongitude), 4) + (westLongitude > 0 ? " W" : " E");
}

}  // namespace beamheading
