#pragma once
// The lines of call and dxcc: a call sign or DXCC entity, its facts from
// the country file, and the beam to its position. Each line fits 80
// columns: the entity's name takes what the other columns leave, at least
// NAME_ROOM, cut with "." when it is longer (the CSV has it whole); the long
// path and the sun go to a second line where the first can't hold them.
//
//   From W1AW at 41.7147 N, 72.7272 W, grid FN31pr
//      # Call       Pfx    Entity                     Ct CQ ITU UTC     Head  Miles
//      1 JA1ABC     JA     Japan                      AS 25  45 +9     328.9  6,742
//
// The UTC column is the entity's local time: hours from UTC, east positive
// ("+9", "-5", "+5:30"). The Call column is as wide as the longest call.

#include <string_view>
#include <vector>

#include "beam_columns.h"
#include "beam_listing.h"
#include "console/console.h"
#include "csv_report.h"
#include "report_columns.h"

namespace beamheading {

struct CallRow {
    long number;
    std::string_view call;  // as typed; empty in the chart of every entity
    std::string_view primaryPrefix;
    std::string_view entity;
    std::string_view continent;
    int cqZone;
    int ituZone;
    double utcOffset;  // as the country file has it: hours to add to local time for UTC
    GeoPosition position;
    GreatCirclePath path;
    std::string_view area = {};  // the call's area ("Australia, Western Australia"); empty: the entity's point
};

/// The entity's local time as the lines show it: "+9", "-5", "+5:30", "0".
std::string localTimeText(double utcOffset);

/// call's columns (`calls` the calls as typed, for the Call column's width),
/// or with no calls dxcc's, without the Call column.
ReportLayout<CallRow> callLayout(const WideColumns& columns, const std::vector<std::string>* calls);

/// The line of a call that belongs to no entity, and why.
void writeNoEntityRow(Console& console, long number, std::string_view call, std::string_view why);

/// The CSV:
///   number,call,entity,primary_prefix,continent,cq_zone,itu_zone,utc_offset,...
/// and the place's columns (beam_columns.h); dxcc's without the call.
CsvLayout<CallRow> callCsvLayout(bool withCall, const SolarDay* sun);

}  // namespace beamheading
