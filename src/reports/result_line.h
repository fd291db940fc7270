#pragma once
// One line of the heading and distance listing, shared by the listing and
// the city search:
//   lead, name, ", ", state or country, a column stop at 45, the heading in
//   "#####,.#" and " degrees", a column stop at 65, the distance in
//   "######," and " miles", a line end.
// With a short name the heading takes columns 45 to 52 and the distance 65
// to 71. A lead, name and state reaching past column 44 push the rest of the
// line to column 45 of the next line.
//
// Texts from the data files go to the screen and the printer as text: a
// control character (an escape sequence in a table that came from
// elsewhere) is shown as "?" (printableText, text_columns.h), never sent raw.
// The file keeps its bytes.

#include <string>
#include <string_view>

#include "beam/great_circle.h"
#include "console/console.h"

namespace beamheading {

inline constexpr int HEADING_COLUMN = 45;
inline constexpr int DISTANCE_COLUMN = 65;

/// `path` holds the listing's single-precision values, or the command
/// line's own (as `to` shows them).
void writeResultLine(Console& console, OutputTarget target, std::string_view lead, std::string_view name,
                     std::string_view stateCountry, const GreatCirclePath& path);

/// The line's end from the heading's column stop on: heading, distance, line end.
void writeBeamColumns(Console& console, OutputTarget target, const GreatCirclePath& path);

/// A text from a data file, as text: a control character shows as "?".
void printFileText(Console& console, OutputTarget target, std::string_view text);

}  // namespace beamheading
