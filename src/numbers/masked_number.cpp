#include "masked_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace beamheading {

namespace {

// Appends the digits with the point before the last `decimals` of them, a
// comma between each group of three whole digits when the mask asks for it,
// right-aligned in the mask's width. Digits missing on the left are zeros: 4
// at one decimal is 0.4. The text is made once, at its full width, and
// filled from the right.
void punctuateInto(std::string& out, std::string_view digits, const NumberMask& mask, bool negative) {
    const auto decimals = static_cast<std::size_t>(mask.decimals);
    const std::size_t shown = std::max(digits.size(), decimals + 1);
    const std::size_t whole = shown - decimals;
    const std::size_t commas = mask.thousands ? (whole - 1) / 3 : 0;
    const std::size_t length = shown + commas + (decimals > 0 ? 1 : 0) + (negative ? 1 : 0);
    const std::size_t start = out.size();
    out.resize(start + std::max(length, mask.width), ' ');
    std::size_t at = out.size();
    std::size_t left = digits.size();
    const auto nextDigit = [&] { return left > 0 ? digits[--left] : '0'; };
    for (std::size_t i = 0; i < decimals; ++i) out[--at] = nextDigit();
    if (decimals > 0) out[--at] = '.';
    for (std::size_t i = 0; i < whole; ++i) {
        if (mask.thousands && i > 0 && i % 3 == 0) out[--at] = ',';
        out[--at] = nextDigit();
    }
    if (negative) out[--at] = '-';
}

// "000001002...999": the three digits of each number below 1,000.
constexpr std::array<char, 3000> DIGIT_TRIPLES = [] {
    std::array<char, 3000> digits{};
    for (std::size_t n = 0; n < 1000; ++n) {
        digits[n * 3] = static_cast<char>('0' + n / 100);
        digits[n * 3 + 1] = static_cast<char>('0' + n / 10 % 10);
        digits[n * 3 + 2] = static_cast<char>('0' + n % 10);
    }
    return digits;
}();

// The same for a number that fits 64 bits, written from the right into a
// buffer of its own and appended at once: `number` holds the decimals as
// its last digits, or (`wholeOnly`) is the whole part, its decimals zeros.
// False, with nothing appended, where the text would not fit the buffer.
bool appendPunctuated(std::string& out, std::uint64_t number, bool wholeOnly, const NumberMask& mask, bool negative) {
    char text[64];
    // 20 whole digits, their 6 commas, a sign, a point and 32 decimals at most.
    if (mask.decimals > 32) return false;
    char* at = std::end(text);
    for (int i = 0; i < mask.decimals; ++i) {
        *--at = wholeOnly ? '0' : static_cast<char>('0' + number % 10);
        if (!wholeOnly) number /= 10;
    }
    if (mask.decimals > 0) *--at = '.';
    // The whole digits three at a time, each three a comma apart where the
    // mask asks for one: a division for each three rather than each digit.
    while (number >= 1000) {
        const auto three = static_cast<std::size_t>(number % 1000) * 3;
        number /= 1000;
        at -= 3;
        std::memcpy(at, DIGIT_TRIPLES.data() + three, 3);
        if (mask.thousands) *--at = ',';
    }
    const auto three = static_cast<std::size_t>(number) * 3;
    const std::size_t shown = number >= 100 ? 3 : number >= 10 ? 2 : 1;
    at -= shown;
    std::memcpy(at, DIGIT_TRIPLES.data() + three + 3 - shown, shown);
    if (negative) *--at = '-';
    const auto length = static_cast<std::size_t>(std::end(text) - at);
    if (length < mask.width) out.append(mask.width - length, ' ');
    out.append(at, length);
    return true;
}

}  // namespace

void appendMaskedNumber(std::string& out, const NumberMask& mask, double value) {
    // A float times a power of ten up to 10^12 is exact in double, so for
    // the listing's values std::round sees the exact value and takes halves
    // away from zero. The rounded value is a whole number, which
    // std::to_chars writes exactly.
    double scaled = std::isfinite(value) ? value : 0.0;
    for (int i = 0; i < mask.decimals; ++i) scaled *= 10.0;
    if (!std::isfinite(scaled)) scaled = 0.0;  // only a mask of hundreds of decimals gets here
    const double units = std::round(std::fabs(scaled));
    const bool negative = scaled < 0 && units != 0;
    // Whole numbers below 2^63 (every heading and distance) take the integer
    // conversion, many times faster than the floating-point one.
    if (units < 0x1p63 && appendPunctuated(out, static_cast<std::uint64_t>(units), false, mask, negative)) return;
    char digits[320];  // the whole digits of any double
    char* const end = units < 0x1p63 ? std::to_chars(digits, std::end(digits), static_cast<std::uint64_t>(units)).ptr
                                     : std::to_chars(digits, std::end(digits), units, std::chars_format::fixed, 0).ptr;
    punctuateInto(out, std::string_view(digits, static_cast<std::size_t>(end - digits)), mask, negative);
}

std::string formatMaskedNumber(const NumberMask& mask, double value) {
    std::string text;
    appendMaskedNumber(text, mask, value);
    return text;
}

void appendMaskedNumber(std::string& out, const NumberMask& mask, long value) {
    // A whole number has no decimals of its own: zeros after the point.
    char digits[32];
    const unsigned long magnitude =
        value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    if (appendPunctuated(out, magnitude, true, mask, value < 0)) return;
    const auto written = std::to_chars(digits, digits + sizeof digits, magnitude);
    if (mask.decimals == 0) {
        punctuateInto(out, std::string_view(digits, written.ptr), mask, value < 0);
        return;
    }
    std::string all(digits, written.ptr);
    all.append(static_cast<std::size_t>(mask.decimals), '0');
    punctuateInto(out, all, mask, value < 0);
}

std::string formatMaskedNumber(const NumberMask& mask, long value) {
    std::string text;
    appendMaskedNumber(text, mask, value);
    return text;
}

}  // namespace beamheading
