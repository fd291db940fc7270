#include "spot_report.h"

#include "base/text_columns.h"
#include "numbers/number_text.h"

namespace beamheading {

namespace {

using Text = std::string_view SpotRow::*;

constexpr int ENTITY_WIDTH = 16;   // "Falkland Islands", "Christmas Island"
constexpr int SPOTTER_WIDTH = 12;  // the room the line has left

Column<SpotRow> textColumn(std::string_view head, int gap, int width, Text text) {
    return {head, gap, width, Align::Left, Overflow::Cut, STAYS, [text](std::string& out, const SpotRow& row) {
                appendPrintable(out, row.*text);
            }};
}

}  // namespace

ReportLayout<SpotRow> spotLayout(bool longPath, bool kilometres, bool comments) {
    static constexpr NumberMask HEADING("#####.#");
    std::vector<Column<SpotRow>> columns{
        {"UTC", 0, 5, Align::Left, Overflow::Push, STAYS,
         [](std::string& out, const SpotRow& row) { out += timeOfDayText(row.minuteOfDay); }},
        {"kHz", 1, 8, Align::Right, Overflow::Push, STAYS,
         [](std::string& out, const SpotRow& row) { out += oneDecimalText(row.kilohertz); }},
        textColumn("Mode", 1, 4, &SpotRow::mode),
        textColumn("Call", 1, 10, &SpotRow::call),
        textColumn("Entity", 1, ENTITY_WIDTH, &SpotRow::entity),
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
        // What the line has left: the spotter, then the comment as far as it goes.
        {"Spotter", 1, SPOTTER_WIDTH, Align::Left, Overflow::Cut, STAYS,
         [comments](std::string& out, const SpotRow& row) {
             appendPrintable(out, row.spotter);
             if (comments || row.comment.empty()) return;
             out += ' ';
             appendPrintable(out, row.comment);
         }},
    };
    return ReportLayout<SpotRow>(std::move(columns));
}

void writeSpotRow(Console& console, const ReportLayout<SpotRow>& layout, const SpotRow& row, bool comments) {
    layout.writeRow(console, row);
    const auto under = [&](std::string_view text) {
        printAscii(console, OutputTarget::Screen, "      ");
        printText(console, OutputTarget::Screen, printableText(text));
        endLine(console, OutputTarget::Screen);
    };
    if (comments && !row.comment.empty()) under(row.comment);
    if (!row.note.empty()) under(row.note);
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
        text("mode", &SpotRow::mode),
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
    for (const auto& [name, field] :
         {std::pair{"sun", &SpotRow::sun}, std::pair{"station_sun", &SpotRow::stationSun},
          std::pair{"spotter", &SpotRow::spotter}, std::pair{"spotter_locator", &SpotRow::spotterLocator},
          std::pair{"comment", &SpotRow::comment}, std::pair{"note", &SpotRow::note}}) {
        columns.push_back(text(name, field));
    }
    return CsvLayout<SpotRow>(std::move(columns));
}

}  // namespace beamheading
