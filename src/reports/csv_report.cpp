/*
 * Appends text to a CSV record, quoting only where needed, and builds the column list for the
 * place reports, with the beam columns after the number and names.
 */
#include "csv_report.h"

namespace beamheading {

void appendCsvField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        // Doubles an inner quote: the three characters a"b are written as "a""b", quotes included.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string csvField(std::string_view text) {
    std::string field;
    appendCsvField(field, text);
    return field;
}

CsvLayout<BeamRow> placeCsvLayout(const SolarDay* sun) {
    std::vector<CsvColumn<BeamRow>> columns{
        {"number", [](std::string& out, const BeamRow& row) { out += std::to_string(row.number); }},
        {"name", [](std::string& out, const BeamRow& row) { appendCsvField(out, row.name); }},
        {"state_country", [](std::string& out, const BeamRow& row) { appendCsvField(out, row.stateCountry); }},
    };
    addBeamCsvColumns(columns, sun);
    return CsvLayout<BeamRow>(std::move(columns));
}

}  // namespace beamheading
