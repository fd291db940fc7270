#pragma once
// How wide a label is as the map's font draws it: DejaVu Sans's own advance
// widths and kerning (font_widths_data.inc, made by tools/make_font_widths.py),
// in ems; a character the table lacks takes the font's widest advance.

#include <string_view>

namespace beamheading {

/// The font the map's text is drawn in, first in its font-family.
inline constexpr const char* MAP_FONT_FAMILY = "'DejaVu Sans', Verdana, sans-serif";

/// The width of a UTF-8 text, in ems of the font size.
double textWidthInEms(std::string_view text);

}  // namespace beamheading
