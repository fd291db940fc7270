#pragma once
// The lines of spots: a DX cluster's spot with its mode, the entity of the
// spotted call, the beam to it and the sun there, a line of 80 columns each,
// the spotter and the spot's comment in the room left:
//
//   UTC        kHz Mode Call       Entity             Head  Miles Sun   Spotter
//   12:34  14025.0 CW   JA1ABC     Japan             323.0  6,325 night W3LPL CQ NA
//
// With --long-path the heading and distance are the long path's. A spot of
// no entity (a maritime mobile) has the reason in the entity's place and no
// beam. A line under a spot says what more there is: the whole comment
// (--comments), a new one, a new band, the beam turning to it.

#include <optional>
#include <string_view>

#include "beam_columns.h"
#include "csv_report.h"
#include "report_columns.h"

namespace beamheading {

struct SpotRow {
    int minuteOfDay;
    double kilohertz;
    std::string_view band;  // empty outside the bands
    std::string_view mode;  // "CW", "SSB", "FT8"...
    std::string_view call;
    std::string_view entity;  // or why there is none
    std::string_view primaryPrefix;
    std::string_view continent;
    bool located;  // false: no entity, no beam
    GeoPosition position;
    GreatCirclePath path;
    std::string_view sun;         // there: "day", "grey" or "night"
    std::string_view stationSun;  // at the station, at the spot's time
    std::string_view spotter;
    std::string_view spotterLocator;
    std::string_view comment;
    std::optional<double> split;  // where the DX listens (kHz), from the comment
    std::string_view remark;      // what the comment says beyond the other columns
    std::string_view status;      // against the log: "new one" ... "confirmed"; empty without one
    std::string_view note;        // "new one", "turning the beam to 328.9 degrees", or empty
    std::string_view area = {};   // the call's area, where the table of areas has one
};

/// The split, then what the comment says beyond the other columns, as far
/// as the line goes (`lineColumns` wide, 80 at least); with `comments`, the
/// spotter and the whole comment go on a line under the spot instead. With
/// `statuses` (a log read), a column says each spot's status in short:
/// NEW, BAND, MODE, wkd, cfm (SPOT_STATUS_KEY).
ReportLayout<SpotRow> spotLayout(bool longPath, bool kilometres, bool comments = false, int lineColumns = 80,
                                 bool statuses = false);

/// What the short statuses stand for, a line over a report that has them.
inline constexpr std::string_view SPOT_STATUS_KEY =
    "Stat: NEW new one, BAND new band, MODE new mode, wkd worked, cfm confirmed";
void writeSpotRow(Console& console, const ReportLayout<SpotRow>& layout, const SpotRow& row, bool comments = false);

/// time_utc,frequency_khz,band,mode,call,entity,primary_prefix,continent,
/// the place's columns (beam_columns.h, empty for a spot of no entity),
/// sun,station_sun,spotter,spotter_locator,comment,note
CsvLayout<SpotRow> spotCsvLayout();

}  // namespace beamheading
