/*
 * Prints the opening of a place report to the screen and defines the columns of its rows.
 * writeWideHeader puts the station's line above the heads, and takes the heads from the layout its
 * caller passes in. The station's line is built piece by piece, so an optional part brings its own
 * separator.
 */
#include "wide_report.h"

#include "base/text_columns.h"
#include "beam/locator.h"
#include "numbers/number_text.h"
#include "result_line.h"

namespace beamheading {

void writeStationLine(Console& console, const ReportStation& station, const SolarDay* sun,
                      std::string_view countryFile) {
    constexpr OutputTarget SCREEN = OutputTarget::Screen;
    printAscii(console, SCREEN, "From ");
    if (!station.callSign.empty()) {
        printFileText(console, SCREEN, station.callSign);
        printAscii(console, SCREEN, " at ");
    }
    printAscii(console, SCREEN, positionText(station.position.latitude, station.position.longitude));
    printAscii(console, SCREEN, ", grid " + locatorOf(station.position));
    if (!countryFile.empty()) {
        printAscii(console, SCREEN, ", country file ");
        printText(console, SCREEN, printableText(countryFile));
    }
    endLine(console, SCREEN);
    // A null `sun` leaves this second line out; otherwise it gives the sun's day at the station's
    // own position.
    if (sun != nullptr) printLine(console, stationSunText(*sun, station.position));
}

ReportLayout<BeamRow> placeLayout(const WideColumns& options) {
    std::vector<Column<BeamRow>> columns{
        {"#", 0, 4, Align::Right, Overflow::Push, STAYS,
         [](std::string& out, const BeamRow& row) { appendRunningNumber(out, row.number); }, CellText::Ascii},
        {"City, state or country", 1, 0, Align::Left, Overflow::Push, STAYS,
         [](std::string& out, const BeamRow& row) {
             out += row.name;
             // Returning here keeps a name without a state or country from ending in a stray ", ".
             if (row.stateCountry.empty()) return;
             out += ", ";
             out += row.stateCountry;
         },
         CellText::FromFile},
    };
    // Added last, so the running number and the place stay the first two columns.
    addBeamColumns(columns, options);
    return ReportLayout<BeamRow>(std::move(columns));
}

void writeWideHeader(Console& console, const ReportStation& station, const WideColumns& columns,
                     const ReportLayout<BeamRow>& layout) {
    writeStationLine(console, station, columns.sun);
    layout.writeHeads(console);
}

}  // namespace beamheading
