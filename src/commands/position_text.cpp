#include "position_text.h"

#include <string>

#include "base/plain_numbers.h"
#include "base/text_columns.h"
#include "places/typed_position.h"
#include "usage_error.h"

namespace beamheading {

namespace {

// What a text that is no position may be meant as, and the command for it:
// a call sign or prefix (letters and digits, a digit among them: "JA1ABC",
// "VP8", "CT3/W1AW"), or a city's name (letters, blanks and the like).
std::string otherCommandFor(std::string_view text) {
    if (text.empty()) return "";
    const WordShape shape = wordShapeOf(text);
    if (shape.callLike && shape.digit && shape.letter) return ";\na call sign? beamheading call " + std::string(text);
    if (!shape.digit) return ";\na city's name? beamheading find " + std::string(text);
    return "";
}

}  // namespace

GeoPosition parsePosition(std::string_view typed) {
    const PositionText read = readPosition(typed);
    if (read.position) return *read.position;
    const std::string hint = read.shapeless ? otherCommandFor(trimBlanks(typed)) : "";
    throw UsageError("position '" + std::string(typed) + "': " + read.why + hint);
}

}  // namespace beamheading
