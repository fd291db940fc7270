#pragma once
// The --csv form of the reports: comma-separated values (RFC 4180: CRLF
// line ends, a field in double quotes when it holds a comma, a quote or a
// line end, a quote inside doubled), the same columns whatever else is
// asked. list, find and to:
//
//   number,name,state_country,latitude_n,longitude_e,locator,heading,
//   distance_mi,distance_km,long_path_heading,long_path_distance_mi,
//   long_path_distance_km
//
// (beam_columns.h says what the place's columns hold). Names and states are
// the table's bytes, as they are: the file is data, not a screen.

#include <string>
#include <string_view>
#include <vector>

#include "beam_columns.h"
#include "beam_listing.h"
#include "console/console.h"
#include "report_columns.h"

namespace beamheading {

/// A text field as it goes into the file: quoted when it must be, and with
/// a leading apostrophe when it begins as a spreadsheet's formula does (=,
/// +, -, @, a tab or a carriage return), so that a spreadsheet opening the
/// file shows it and never runs it. Numbers are written as numbers.
std::string csvField(std::string_view text);
void appendCsvField(std::string& out, std::string_view text);

/// The records of one CSV report, from its columns.
template <typename Row>
class CsvLayout {
public:
    explicit CsvLayout(std::vector<CsvColumn<Row>> columns) : columns_(std::move(columns)) {}

    void writeHeader(Console& console) const {
        line_.clear();
        for (const CsvColumn<Row>& column : columns_) {
            if (!line_.empty()) line_ += ',';
            line_ += column.name;
        }
        writeRecord(console);
    }

    void writeRow(Console& console, const Row& row) const {
        line_.clear();
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (i > 0) line_ += ',';
            columns_[i].field(line_, row);
        }
        writeRecord(console);
    }

private:
    void writeRecord(Console& console) const {
        line_ += '\r';
        printText(console, OutputTarget::Screen, line_, 0);
        endLine(console, OutputTarget::Screen);
    }

    std::vector<CsvColumn<Row>> columns_;
    mutable std::string line_;  // one record's bytes, its room kept from one to the next
};

/// list, find and to's CSV; with `sun`, sunrise_utc,sunset_utc at the end
/// ("07:12", or "up" and "up", "down" and "down" where the sun neither rises
/// nor sets).
CsvLayout<BeamRow> placeCsvLayout(const SolarDay* sun);

}  // namespace beamheading
