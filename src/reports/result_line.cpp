#include "result_line.h"

#include "masked_number.h"
#include "text_columns.h"

namespace beamheading {

namespace {

void printFromFile(Console& console, OutputTarget target, std::string_view text) {
    const int columns = printableColumns(text);
    if (columns >= 0) {
        printText(console, target, text, columns);
    } else {
        printText(console, target, printableText(text));
    }
}

}  // namespace

void writeResultLine(Console& console, OutputTarget target, std::string_view lead, const CityRecord& city,
                     const BeamResult& result) {
    static constexpr NumberMask heading(HEADING_MASK);
    static constexpr NumberMask distance(DISTANCE_MASK);
    printText(console, target, lead);
    printFromFile(console, target, city.name);
    printAscii(console, target, ", ");
    printFromFile(console, target, city.stateCountry);
    tabTo(console, target, HEADING_COLUMN);
    printAscii(console, target, formatMaskedNumber(heading, result.headingDeg));
    printAscii(console, target, " degrees");
    tabTo(console, target, DISTANCE_COLUMN);
    printAscii(console, target, formatMaskedNumber(distance, result.distanceMiles));
    printAscii(console, target, " miles");
    endLine(console, target);
}

}  // namespace beamheading
