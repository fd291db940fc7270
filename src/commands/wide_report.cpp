/*
 * Writes a report as a table up to 80 columns wide: a header naming the station and the columns,
 * then one line per place. The column options decide which number columns appear, and header and
 * rows both work out the start of these columns from the same options. Both must be given the same
 * options and keep the same column order, or the heads no longer stand over their numbers.
 */
#include "wide_report.h"

#include "locator.h"
#include "masked_number.h"
#include "number_text.h"
#include "result_line.h"

namespace beamheading {

namespace {

constexpr int NUMBER_WIDTH = 7;
constexpr int LAST_COLUMN = 80;
// Both masks are seven characters long, as NUMBER_WIDTH is; changing one without the other shifts
// the columns.
constexpr NumberMask HEADING("#####.#");
constexpr NumberMask DISTANCE("######,");

// Counts back from the right edge: heading and distance alone start at 81 - 14 = 67, and all five
// columns start at 81 - 35 = 46.
int numbersColumn(const WideColumns& columns) {
    const int count = 2 + (columns.locators ? 1 : 0) + (columns.longPath ? 2 : 0);
    return LAST_COLUMN + 1 - count * NUMBER_WIDTH;
}

// A column head, right-aligned in its column.
void printHead(Console& console, std::string_view head) {
    // The text must be no longer than NUMBER_WIDTH, since the subtraction is unsigned and would
    // wrap to a huge count.
    printAscii(console, OutputTarget::Screen, std::string(NUMBER_WIDTH - head.size(), ' '));
    printAscii(console, OutputTarget::Screen, head);
}

std::string distanceText(const WideColumns& columns, float miles) {
    return formatMaskedNumber(DISTANCE, columns.kilometres ? kilometresOf(miles) : miles);
}

}  // namespace

void writeWideHeader(Console& console, const ReportStation& station, const WideColumns& columns) {
    constexpr OutputTarget SCREEN = OutputTarget::Screen;
    printAscii(console, SCREEN, "From ");
    // Without a call sign the line goes straight from "From " to the position.
    if (!station.callSign.empty()) {
        printFileText(console, SCREEN, station.callSign);
        printAscii(console, SCREEN, " at ");
    }
    printAscii(console, SCREEN, positionText(station.position.latitude, station.position.longitude));
    printAscii(console, SCREEN, ", grid " + locatorOf(station.position));
    endLine(console, SCREEN);
    printAscii(console, SCREEN, "   # City, state or country");
    tabTo(console, SCREEN, numbersColumn(columns));
    const std::string_view unit = columns.kilometres ? "km" : "Miles";
    // The order from here on is grid, heading, distance, then the long path's pair; writeWideRow
    // follows it.
    if (columns.locators) printHead(console, "Grid");
    printHead(console, "Head");
    printHead(console, unit);
    if (columns.longPath) {
        printHead(console, "LPhead");
        printHead(console, columns.kilometres ? "LP km" : "LP mi");
    }
    endLine(console, SCREEN);
}

void writeWideRow(Console& console, const WideColumns& columns, const BeamRow& row) {
    constexpr OutputTarget SCREEN = OutputTarget::Screen;
    static constexpr NumberMask COUNT(COUNT_MASK);
    printAscii(console, SCREEN, formatMaskedNumber(COUNT, row.number) + " ");
    printFileText(console, SCREEN, row.name);
    if (!row.stateCountry.empty()) {
        printAscii(console, SCREEN, ", ");
        printFileText(console, SCREEN, row.stateCountry);
    }
    tabTo(console, SCREEN, numbersColumn(columns));
    // A locator is text, not a masked number, so the head's right alignment serves for it too.
    if (columns.locators) printHead(console, locatorOf(row.position));
    printAscii(console, SCREEN, formatMaskedNumber(HEADING, row.result.headingDeg));
    printAscii(console, SCREEN, distanceText(columns, row.result.distanceMiles));
    if (columns.longPath) {
        printAscii(console, SCREEN, formatMaskedNumber(HEADING, longPathHeading(row.result)));
        // The long path's distance goes through the same unit conversion, so both distances in a
        // row are in the unit the header names.
        printAscii(console, SCREEN, distanceText(columns, longPathMiles(row.result)));
    }
    endLine(console, SCREEN);
}

}  // namespace beamheading
