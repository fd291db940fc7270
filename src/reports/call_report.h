#pragma once
// The lines of call and dxcc: a call sign or DXCC entity, its facts from
// the country file, and the beam to its position. Each line fits 80
// columns: the entity's name takes what the other columns leave, cut with
// "." when it is longer (the CSV has it whole).
//
//   From W1AW at 41.7147 N, 72.7272 W, grid FN31pr
//      # Call       Pfx    Entity                     Ct CQ ITU UTC     Head  Miles
//      1 JA1ABC     JA     Japan                      AS 25  45 +9     328.9  6,742
//
// The UTC column is the entity's local time: hours from UTC, east positive
// ("+9", "-5", "+5:30").

#include <string_view>

#include "beam_listing.h"
#include "console.h"
#include "report_station.h"
#include "wide_report.h"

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
};

/// The entity's local time as the lines show it: "+9", "-5", "+5:30", "0".
std::string localTimeText(double utcOffset);

/// `withCall`: the call command's lines, with the call as typed.
void writeCallHeader(Console& console, const ReportStation& station, const WideColumns& columns, bool withCall);
void writeCallRow(Console& console, const WideColumns& columns, bool withCall, const CallRow& row);

/// The line of a call that belongs to no entity, and why.
void writeNoEntityRow(Console& console, long number, std::string_view call, std::string_view why);

/// The CSV: the header of call, exactly, or dxcc's without the call.
void writeCallCsvHeader(Console& console, bool withCall, const SolarDay* sun = nullptr);
void writeCallCsvRow(Console& console, bool withCall, const CallRow& row, const SolarDay* sun = nullptr);

}  // namespace beamheading
