#pragma once
// The wider report of list, find and to, when --long-path, --km, --locator,
// --sort or --sun is given: a line naming the station, a line of column
// heads, then a line per place. With every column:
//
//   From W1AW at 41.7147 N, 72.7272 W, grid FN31pr
//      # City, state or country                     Grid   Head  Miles LPhead  LP mi
//    118 London, Britain (UK)                     IO91wm   52.2  3,364  232.2 21,493
//
// The place takes the columns up to the first column of numbers, which
// stands so that the last ends at column 80; a longer place pushes its
// numbers to the next line, as the listing does. The columns are those of
// beam_columns.h.

#include "beam_columns.h"
#include "beam_listing.h"
#include "console/console.h"
#include "report_columns.h"
#include "places/report_station.h"

namespace beamheading {

/// The line naming the station, and with the sun a line of its own day;
/// `countryFile` the version of the country file read, for call and dxcc.
void writeStationLine(Console& console, const ReportStation& station, const SolarDay* sun = nullptr,
                      std::string_view countryFile = "");

/// The place report's columns: the running number, the place, the rest.
ReportLayout<BeamRow> placeLayout(const WideColumns& columns);

void writeWideHeader(Console& console, const ReportStation& station, const WideColumns& columns,
                     const ReportLayout<BeamRow>& layout);

}  // namespace beamheading
