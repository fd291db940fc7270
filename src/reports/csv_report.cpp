#include "csv_report.h"

#include <algorithm>

namespace beamheading {

namespace {

// A text a spreadsheet would run as a formula: it begins with one of these.
bool looksLikeAFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

void appendCsvField(std::string& out, std::string_view text) {
    // A leading apostrophe keeps a text a text: the spreadsheet shows it,
    // and never runs it.
    const std::string_view mark = looksLikeAFormula(text) ? "'" : "";
    const bool quoted = std::any_of(text.begin(), text.end(),
                                    [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
    if (!quoted) {
        out += mark;
        out += text;
        return;
    }
    out += '"';
    out += mark;
    // The text between its quotes as it is, each quote doubled.
    for (std::size_t at = 0;;) {
        const std::size_t quote = text.find('"', at);
        out += text.substr(at, quote - at);
        if (quote == std::string_view::npos) break;
        out += "\"\"";
        at = quote + 1;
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
