#include "log_report.h"

#include "base/text_columns.h"

namespace beamheading {

ReportLayout<LogRow> logLayout(const std::vector<std::string_view>& bands) {
    // Every band of a log (the 70 cm head the widest) leaves the prefixes,
    // at most five characters (VP8/h), no blank to spare: 80 columns still.
    int bandsRoom = 0;
    for (const std::string_view band : bands) bandsRoom += band.size() >= 4 ? 5 : 4;
    const int prefixRoom = 6 + 1 + NAME_ROOM + 3 + bandsRoom > REPORT_WIDTH ? 5 : 6;
    std::vector<Column<LogRow>> columns{
        {"Pfx", 0, prefixRoom, Align::Left, Overflow::Cut, 0,
         [](std::string& out, const LogRow& row) { out += row.primaryPrefix; }, CellText::FromFile},
        {"Entity", 1, 0, Align::Left, Overflow::Cut, 0, [](std::string& out, const LogRow& row) { out += row.entity; },
         CellText::FromFile},
        {"Ct", 1, 2, Align::Left, Overflow::Cut, 0, [](std::string& out, const LogRow& row) { out += row.continent; },
         CellText::FromFile},
    };
    for (std::size_t i = 0; i < bands.size(); ++i) {
        std::string_view head = bands[i];
        if (head.ends_with("m") && !head.ends_with("cm")) head.remove_suffix(1);
        // A head as wide as its column ("70cm") keeps a blank from the one before.
        columns.push_back({head, head.size() >= 4 ? 1 : 0, 4, Align::Right, Overflow::Push, 0,
                           [i](std::string& out, const LogRow& row) { out += row.cells[i]; }});
    }
    return ReportLayout<LogRow>(std::move(columns));
}

CsvLayout<LogRow> logCsvLayout(const std::vector<std::string_view>& bands) {
    std::vector<CsvColumn<LogRow>> columns{
        {"primary_prefix", [](std::string& out, const LogRow& row) { appendCsvField(out, row.primaryPrefix); }},
        {"entity", [](std::string& out, const LogRow& row) { appendCsvField(out, row.entity); }},
        {"continent", [](std::string& out, const LogRow& row) { appendCsvField(out, row.continent); }},
    };
    for (std::size_t i = 0; i < bands.size(); ++i) {
        columns.push_back({bands[i], [i](std::string& out, const LogRow& row) {
                               // A lone "." becomes an empty field here, while the screen layout
                               // prints it. Cells bypass appendCsvField, so they must hold no
                               // comma, quote or line end.
                               if (row.cells[i] != ".") out += row.cells[i];
                           }});
    }
    return CsvLayout<LogRow>(std::move(columns));
}

}  // namespace beamheading
