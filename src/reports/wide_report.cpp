#include "wide_report.h"

#include "beam_values.h"
#include "locator.h"
#include "masked_number.h"
#include "number_text.h"
#include "result_line.h"

namespace beamheading {

namespace {

constexpr int NUMBER_WIDTH = 7;
constexpr int LAST_COLUMN = 80;
constexpr NumberMask HEADING("#####.#");

}  // namespace

int numbersColumn(const WideColumns& columns) {
    const int count = 2 + (columns.locators ? 1 : 0) + (columns.longPath ? 2 : 0) + (columns.sun ? 2 : 0);
    return LAST_COLUMN + 1 - count * NUMBER_WIDTH;
}

namespace {

// A column head or a locator, right-aligned in its column.
void printInColumn(Console& console, std::string_view text) {
    printAscii(console, OutputTarget::Screen, std::string(NUMBER_WIDTH - text.size(), ' '));
    printAscii(console, OutputTarget::Screen, text);
}

}  // namespace

SunText sunTextOf(const SolarDay& sun, GeoPosition position) {
    const SunTimes times = sun.sunTimes(position.latitude, position.longitude);
    switch (times.kind) {
    case SunTimes::Kind::UpAllDay: return {"up", "up", "up all day"};
    case SunTimes::Kind::DownAllDay: return {"down", "down", "down all day"};
    case SunTimes::Kind::RisesAndSets: break;
    }
    return {timeOfDayText(times.sunrise), timeOfDayText(times.sunset), ""};
}

void writeStationLine(Console& console, const ReportStation& station, const SolarDay* sun) {
    constexpr OutputTarget SCREEN = OutputTarget::Screen;
    printAscii(console, SCREEN, "From ");
    if (!station.callSign.empty()) {
        printFileText(console, SCREEN, station.callSign);
        printAscii(console, SCREEN, " at ");
    }
    printAscii(console, SCREEN, positionText(station.position.latitude, station.position.longitude));
    printAscii(console, SCREEN, ", grid " + locatorOf(station.position));
    endLine(console, SCREEN);
    if (sun == nullptr) return;
    const SunText text = sunTextOf(*sun, station.position);
    const std::string times = text.allDay.empty() ? "sunrise " + text.sunrise + ", sunset " + text.sunset : "the sun " + text.allDay;
    printAscii(console, SCREEN, "On " + dateText(sun->midnight()) + ", " + times + " UTC at the station");
    endLine(console, SCREEN);
}

void writeGreyLineRow(Console& console, const std::vector<Window>& windows) {
    std::string text = "     grey line, both ends in twilight: ";
    if (windows.empty()) text += "none that day";
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (i > 0) text += ", ";
        text += timeOfDayText(windows[i].from) + "-" + timeOfDayText(windows[i].to);
    }
    printAscii(console, OutputTarget::Screen, windows.empty() ? text : text + " UTC");
    endLine(console, OutputTarget::Screen);
}

void writeWideHeader(Console& console, const ReportStation& station, const WideColumns& columns) {
    writeStationLine(console, station, columns.sun);
    printAscii(console, OutputTarget::Screen, "   # City, state or country");
    writeNumberHeads(console, columns);
}

void writeNumberHeads(Console& console, const WideColumns& columns) {
    constexpr OutputTarget SCREEN = OutputTarget::Screen;
    tabTo(console, SCREEN, numbersColumn(columns));
    const std::string_view unit = columns.kilometres ? "km" : "Miles";
    if (columns.locators) printInColumn(console, "Grid");
    printInColumn(console, "Head");
    printInColumn(console, unit);
    if (columns.longPath) {
        printInColumn(console, "LPhead");
        printInColumn(console, columns.kilometres ? "LP km" : "LP mi");
    }
    if (columns.sun) {
        printInColumn(console, "Rise");
        printInColumn(console, "Set");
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
    writeNumberColumns(console, columns, row.position, row.path);
}

void writeNumberColumns(Console& console, const WideColumns& columns, GeoPosition position, const GreatCirclePath& path) {
    constexpr OutputTarget SCREEN = OutputTarget::Screen;
    tabTo(console, SCREEN, numbersColumn(columns));
    if (columns.locators) printInColumn(console, locatorOf(position));
    printAscii(console, SCREEN, formatMaskedNumber(HEADING, headingToTenth(path.headingDeg)));
    printAscii(console, SCREEN, distanceColumn(path.distanceMiles, columns.kilometres));
    if (columns.longPath) {
        printAscii(console, SCREEN, formatMaskedNumber(HEADING, longPathHeadingToTenth(path.headingDeg)));
        printAscii(console, SCREEN, distanceColumn(longPathMiles(path.distanceMiles), columns.kilometres));
    }
    if (columns.sun) {
        const SunText text = sunTextOf(*columns.sun, position);
        if (text.allDay.empty()) {
            printInColumn(console, text.sunrise);
            printInColumn(console, text.sunset);
        } else {
            printAscii(console, SCREEN, std::string(2 * NUMBER_WIDTH - text.allDay.size(), ' ') + text.allDay);
        }
    }
    endLine(console, SCREEN);
}

}  // namespace beamheading
