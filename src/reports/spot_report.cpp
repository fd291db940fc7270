#include "spot_report.h"

#include "base/text_columns.h"
#include "numbers/number_text.h"

namespace beamheading {

namespace {

using Text = std::string_view SpotRow::*;

Column<SpotRow> textColumn(std::string_view head, int gap, int width, Text text) {
    return {head, gap, width, Align::Left, Overflow::Cut, STAYS, [text](std::string& out, const SpotRow& row) {
                appendPrintable(out, row.*text);
            }};
}

}  // namespace

ReportLayout<SpotRow> spotLayout(bool longPath, bool kilometres) {
    static constexpr NumberMask HEADING("#####.#");
    std::vector<Column<SpotRow>> columns{
        {"UTC", 0, 5, Align::Left, Overflow::Push, STAYS,
         [](std::string& out, const SpotRow& row) { out += timeOfDayText(row.minuteOfDay); }},
        {"kHz", 1, 8, Align::Right, Overflow::Push, STAYS,
         [](std::string& out, const SpotRow& row) { out += oneDecimalText(row.kilohertz); }},
        textColumn("Band", 1, 4, &SpotRow::band),
        textColumn("Call", 1, 10, &SpotRow::call),
        textColumn("Entity", 1, 0, &SpotRow::entity),
        textColumn("Ct", 1, 2, &SpotRow::continent),
        {longPath ? "LPhead" : "Head", 0, NUMBER_WIDTH, Align::Right, Overflow::Push, STAYS,
         [longPath](std::string& out, const SpotRow& row) {
             if (row.located) out += formatMaskedNumber(HEADING, shownHeading(row.path.headingDeg, longPath));
         }},
        {longPath ? (kilometres ? "LP km" : "LP mi") : (kilometres ? "km" : "Miles"), 0, NUMBER_WIDTH, Align::Right,
         Overflow::Push, STAYS,
         [longPath, kilometres](std::string& out, const SpotRow& row) {
             if (!row.located) return;
             out +=
                 distanceColumn(longPath ? longPathMiles(row.path.distanceMiles) : row.path.distanceMiles, kilometres);
         }},
        textColumn("Sun", 1, 5, &SpotRow::sun),
        textColumn("Spotter", 1, 8, &SpotRow::spotter),
    };
    return ReportLayout<SpotRow>(std::move(columns));
}

void writeSpotRow(Console& console, const ReportLayout<SpotRow>& layout, const SpotRow& row) {
    layout.writeRow(console, row);
    if (row.note.empty()) return;
    printAscii(console, OutputTarget::Screen, "      ");
    printText(console, OutputTarget::Screen, row.note);
    endLine(console, OutputTarget::Screen);
}

CsvLayout<SpotRow> spotCsvLayout() {
    const auto text = [](std::string_view name, Text field) {
        return CsvColumn<SpotRow>{name, [field](std::string& out, const SpotRow& row) {
                                      // From the wire: never a control byte, even in the file.
                                      appendCsvField(out, printableText(row.*field));
                                  }};
    };
    std::vector<CsvColumn<SpotRow>> columns{
        {"time_utc", [](std::string& out, const SpotRow& row) { out += timeOfDayText(row.minuteOfDay); }},
        {"frequency_khz", [](std::string& out, const SpotRow& row) { out += oneDecimalText(row.kilohertz); }},
        text("band", &SpotRow::band),
        text("call", &SpotRow::call),
        text("entity", &SpotRow::entity),
        text("primary_prefix", &SpotRow::primaryPrefix),
        text("continent", &SpotRow::continent),
    };
    std::vector<CsvColumn<SpotRow>> beam;
    addBeamCsvColumns(beam, nullptr);
    for (CsvColumn<SpotRow>& column : beam) {
        columns.push_back({column.name, [field = column.field](std::string& out, const SpotRow& row) {
                               if (row.located) field(out, row);
                           }});
    }
    for (const auto& [name, field] : {std::pair{"sun", &SpotRow::sun}, std::pair{"spotter", &SpotRow::spotter},
                                      std::pair{"spotter_locator", &SpotRow::spotterLocator},
                                      std::pair{"comment", &SpotRow::comment}, std::pair{"note", &SpotRow::note}}) {
        columns.push_back(text(name, field));
    }
    return CsvLayout<SpotRow>(std::move(columns));
}

}  // namespace beamheading
