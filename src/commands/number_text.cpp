/*
 * Turns floating-point values into report text through std::to_chars and the listing's number
 * masks.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>

#include "masked_number.h"

namespace beamheading {

std::string fixedText(double value, int decimals) {
    // The largest double has 309 digits before its point; a sign and the point leave room for 89
    // decimals.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

std::string significantText(float value, int digits) {
    char text[64];
    // Adding 0.0f turns a negative zero into a plain one, so it prints as 0 and not -0.
    const auto result = std::to_chars(text, text + sizeof text, value + 0.0f, std::chars_format::general, digits);
    return std::string(text, result.ptr);
}

std::string withoutPadding(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string oneDecimalText(float value) {
    static constexpr NumberMask ONE_DECIMAL("#.#");
    return withoutPadding(formatMaskedNumber(ONE_DECIMAL, value));
}

std::string positionText(float latitude, float westLongitude) {
    // A latitude of zero reads N, a longitude of zero E.
    return fixedText(std::fabs(latitude), 4) + (latitude < 0 ? " S, " : " N, ") + fixedText(std::fabs(westLongitude), 4) +
           (westLongitude > 0 ? " W" : " E");
}

}  // namespace beamheading
