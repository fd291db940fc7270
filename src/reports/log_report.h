#pragma once
// The log's table: each entity worked, band by band, "C" where a QSO is
// confirmed, "W" where worked only, "." where neither; then the count of
// entities each band, and the totals.
//
//   Pfx    Entity              Ct 160  80  60  40  30  20  17  15  12  10   6
//   JA     Japan               AS   .   W   .   C   .   C   W   .   .   .   .

#include <string_view>
#include <vector>

#include "csv_report.h"
#include "report_columns.h"

namespace beamheading {

struct LogRow {
    std::string_view primaryPrefix;
    std::string_view entity;  // or, in the lines under the table, what they count
    std::string_view continent;
    std::vector<std::string> cells;  // one for each band shown: "C", "W", ".", or a count
};

/// The columns: the entity, then one for each of `bands` ("160m"... shown "160").
ReportLayout<LogRow> logLayout(const std::vector<std::string_view>& bands);

/// primary_prefix,entity,continent,160m,...: "C", "W" or empty.
CsvLayout<LogRow> logCsvLayout(const std::vector<std::string_view>& bands);

}  // namespace beamheading
