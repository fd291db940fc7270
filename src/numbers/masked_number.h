#pragma once
// Number masks: a number as a text exactly as wide as its mask.
//
// A mask is made of '#' digit places, an optional ',' and an optional '.'
// followed by the decimal places: "####" (4 wide, no decimals), "#####,.#"
// (8 wide, one decimal, thousands separated), "######," (7 wide, no
// decimals, thousands separated). A ',' asks for a comma between each group
// of three digits before the point, and its own position counts as one more
// place. The number is right-aligned, padded with spaces on the left; a
// negative number has its minus just before its first digit.
//
// The values shown are single precision (the listing's headings and
// distances), double precision (the command line's own) or whole numbers
// (the running number). Our choices where masks leave it open:
// - a value is rounded to the mask's decimals (up to 12) from its exact binary value,
//   halves away from zero (2.5 gives 3, -2.5 gives -3; the float nearest
//   0.05 lies above it and gives 0.1, the largest float below 0.5 gives 0);
// - a value that rounds to zero shows as 0 or 0.0, never with a minus;
// - a value below 1 keeps its zero before the point (0.4);
// - a number wider than its mask is shown whole, every digit of it, making
//   the text wider: nothing is ever cut off or replaced (a running number
//   of 10000, the largest float's 39 digits);
// - a value that is not finite (NaN, an infinity) shows as 0.

#include <string>
#include <string_view>

namespace beamheading {

inline constexpr std::string_view COUNT_MASK = "####";
inline constexpr std::string_view HEADING_MASK = "#####,.#";
inline constexpr std::string_view DISTANCE_MASK = "######,";

/// A mask read once: how wide, how many decimals, whether thousands are separated.
struct NumberMask {
    explicit constexpr NumberMask(std::string_view mask)
        : width(mask.size()),
          decimals(mask.find('.') == std::string_view::npos ? 0 : static_cast<int>(mask.size() - mask.find('.') - 1)),
          thousands(mask.find(',') != std::string_view::npos) {}
    std::size_t width;
    int decimals;
    bool thousands;
};

std::string formatMaskedNumber(const NumberMask& mask, double value);
std::string formatMaskedNumber(const NumberMask& mask, long value);
/// The same, appended to `out` (a report's cells, without a text of their own).
void appendMaskedNumber(std::string& out, const NumberMask& mask, double value);
void appendMaskedNumber(std::string& out, const NumberMask& mask, long value);

inline std::string formatMaskedNumber(std::string_view mask, double value) {
    return formatMaskedNumber(NumberMask(mask), value);
}
inline std::string formatMaskedNumber(std::string_view mask, long value) {
    return formatMaskedNumber(NumberMask(mask), value);
}

}  // namespace beamheading
