#pragma once
// The lines of spots: a DX cluster's spot with the entity of the spotted
// call, the beam to it and the sun there, a line of 80 columns each:
//
//   UTC        kHz Band Call       Entity           Ct   Head  Miles Sun   Spotter
//   12:34  14025.0 20m  JA1ABC     Japan            AS  328.9  6,742 night W3LPL
//
// With --long-path the heading and distance are the long path's. A spot of
// no entity (a maritime mobile) has the reason in the entity's place and no
// beam. A line under a spot says what more there is: a new one, a new band,
// the beam turned to it.

#include <string_view>

#include "beam_columns.h"
#include "csv_report.h"
#include "report_columns.h"

namespace beamheading {

struct SpotRow {
    int minuteOfDay;
    double kilohertz;
    std::string_view band;  // empty outside the bands
    std::string_view call;
    std::string_view entity;  // or why there is none
    std::string_view primaryPrefix;
    std::string_view continent;
    bool located;  // false: no entity, no beam
    GeoPosition position;
    GreatCirclePath path;
    std::string_view sun;  // "day", "grey" or "night"
    std::string_view spotter;
    std::string_view spotterLocator;
    std::string_view comment;
    std::string_view note;  // "new one", "turned the beam to 328.9 degrees", or empty
};

ReportLayout<SpotRow> spotLayout(bool longPath, bool kilometres);
void writeSpotRow(Console& console, const ReportLayout<SpotRow>& layout, const SpotRow& row);

/// time_utc,frequency_khz,band,call,entity,primary_prefix,continent, the
/// place's columns (beam_columns.h, empty for a spot of no entity),
/// sun,spotter,spotter_locator,comment,note
CsvLayout<SpotRow> spotCsvLayout();

}  // namespace beamheading
