#pragma once
// The wider report of list, find and to, when --long-path, --km, --locator
// or --sort is given: a line naming the station, a line of column heads,
// then a line per place. With every column:
//
//   From W1AW at 41.7147 N, 72.7272 W, grid FN31pr
//      # City, state or country                     Grid   Head  Miles LPhead  LP mi
//    118 London, Britain (UK)                     IO91wm   52.2  3,364  232.2 21,493
//
// The place takes the columns up to the first column of numbers, which
// stands so that the last ends at column 80 (40 columns with every one
// shown); a longer place pushes its numbers to the next line, as the
// listing does. Each column of numbers is 7 wide.

#include "beam_listing.h"
#include "calendar.h"
#include "solar_position.h"

#include <vector>
#include "console.h"
#include "report_station.h"

namespace beamheading {

/// Which columns the report has besides the heading and the distance.
struct WideColumns {
    bool longPath = false;
    bool kilometres = false;
    bool locators = false;
    const SolarDay* sun = nullptr;  // with --sun: each place's sunrise and sunset that day
};

void writeWideHeader(Console& console, const ReportStation& station, const WideColumns& columns);
void writeWideRow(Console& console, const WideColumns& columns, const BeamRow& row);

/// The parts the other reports in this layout share: the line naming the
/// station; the first column of numbers; the numbers' heads, and the
/// numbers of a place, each from that column on to the line's end.
void writeStationLine(Console& console, const ReportStation& station, const SolarDay* sun = nullptr);
/// A place's sunrise and sunset as the reports show them: "07:12", or the
/// day's whole when the sun neither rises nor sets ("up all day").
struct SunText {
    std::string sunrise;
    std::string sunset;
    std::string allDay;  // "up all day" or "down all day"; empty when it rises and sets
};
SunText sunTextOf(const SolarDay& sun, GeoPosition position);
/// The line under a path's own with the day's grey-line windows: when both
/// ends are in the twilight band at once.
void writeGreyLineRow(Console& console, const std::vector<Window>& windows);

int numbersColumn(const WideColumns& columns);
void writeNumberHeads(Console& console, const WideColumns& columns);
void writeNumberColumns(Console& console, const WideColumns& columns, GeoPosition position, const GreatCirclePath& path);

}  // namespace beamheading
