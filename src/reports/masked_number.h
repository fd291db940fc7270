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
// Our choices where masks leave it open:
// - the value is rounded to the mask's decimals, halves away from zero
//   (2.5 gives 3, -2.5 gives -3), from its exact binary value;
// - a value that rounds to zero shows as 0 or 0.0, never with a minus;
// - a value below 1 keeps its zero before the point (0.4);
// - a number wider than its mask is shown whole, making the text wider:
//   no digit is ever cut off or replaced (a running number of 10000);
// - a value that is not a number shows as 0.

#include <string>
#include <string_view>

namespace beamheading {

inline constexpr std::string_view COUNT_MASK = "####";
inline constexpr std::string_view HEADING_MASK = "#####,.#";
inline constexpr std::string_view DISTANCE_MASK = "######,";

std::string formatMaskedNumber(std::string_view mask, double value);

/// A mask read once, for the listing's hot path.
struct NumberMask {
    explicit constexpr NumberMask(std::string_view mask)
        : width(mask.size()),
          decimals(mask.find('.') == std::string_view::npos ? 0 : static_cast<int>(mask.size() - mask.find('.') - 1)),
          thousands(mask.find(',') != std::string_view::npos) {}
    std::size_t width;
    int decimals;
    bool thousands;
};

/// Room enough for any mask up to 32 characters wide.
inline constexpr std::size_t MASK_ROOM_BYTES = 64;

/// The masked text, written into the end of `room`, which holds at least the
/// mask's width and 32 bytes more; the view is into it.
std::string_view formatMaskedNumber(const NumberMask& mask, double value, char* room, std::size_t roomBytes);

}  // namespace beamheading
