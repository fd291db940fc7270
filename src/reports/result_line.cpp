/*
 * Writes one line of the heading and distance listing: the lead, the name and the place first,
 * then the two numbers at their column stops. writeResultLine ends by calling writeBeamColumns,
 * which also ends the line, so code that has printed its own front can call that alone and must
 * not end the line again.
 */
#include "result_line.h"

#include "base/text_columns.h"
#include "numbers/masked_number.h"

namespace beamheading {

void printFileText(Console& console, OutputTarget target, std::string_view text) {
    // A negative count means the text cannot go out as it stands; only then is a cleaned copy
    // made.
    const int columns = printableColumns(text);
    if (columns >= 0) {
        printText(console, target, text, columns);
    } else {
        printText(console, target, printableText(text));
    }
}

void writeResultLine(Console& console, OutputTarget target, std::string_view lead, std::string_view name,
                     std::string_view stateCountry, const GreatCirclePath& path) {
    printText(console, target, lead);
    printFileText(console, target, name);
    printAscii(console, target, ", ");
    printFileText(console, target, stateCountry);
    writeBeamColumns(console, target, path);
}

void writeBeamColumns(Console& console, OutputTarget target, const GreatCirclePath& path) {
    static constexpr NumberMask heading(HEADING_MASK);
    static constexpr NumberMask distance(DISTANCE_MASK);
    tabTo(console, target, HEADING_COLUMN);
    printAscii(console, target, formatMaskedNumber(heading, path.headingDeg));
    printAscii(console, target, " degrees");
    // The heading's 8 columns and " degrees" fill 45 to 60, so this stop normally leaves four
    // blanks.
    tabTo(console, target, DISTANCE_COLUMN);
    printAscii(console, target, formatMaskedNumber(distance, path.distanceMiles));
    printAscii(console, target, " miles");
    endLine(console, target);
}

}  // namespace beamheading
