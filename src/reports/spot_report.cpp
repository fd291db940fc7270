/*
 * Lays out spots twice from the same SpotRow: as a screen table through spotLayout and as CSV
 * through spotCsvLayout, each a list of columns whose functions append one field to a text.
 * writeSpotRow prints a row through a finished screen layout, then the lines under it. The
 * `comments` flag must be the same for spotLayout and writeSpotRow: the first leaves the remark
 * out of the row, the second prints the whole comment below, so a mismatch shows both or neither.
 * Rows that are not located keep their beam fields empty in both forms.
 */
#include "spot_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/text_columns.h"
#include "numbers/number_text.h"

namespace beamheading {

namespace {

using Text = std::string_view SpotRow::*;

constexpr int ENTITY_WIDTH = 12;  // "Falkland Is." cut, most names whole
constexpr int SPLIT_WIDTH = 4;    // "+2", "-1.5", "+250"
constexpr int STATUS_WIDTH = 4;   // "BAND"

// A status not listed here passes through unchanged, and the column then cuts it to three
// characters and a "."; an empty one leaves the cell empty.
std::string_view shortStatus(std::string_view status) {
    if (status == "new one") return "NEW";
    if (status == "new band") return "BAND";
    if (status == "new mode") return "MODE";
    if (status == "worked") return "wkd";
    if (status == "confirmed") return "cfm";
    return status;
}
constexpr int COMMENT_WIDTH = 11;  // the room an 80-column line has left

// The member pointer is captured by value, so one function serves every plain text field. FromFile
// makes the layout replace control characters while it measures.
Column<SpotRow> textColumn(std::string_view head, int gap, int width, Text text) {
    return {head,
            gap,
            width,
            Align::Left,
            Overflow::Cut,
            STAYS,
            [text](std::string& out, const SpotRow& row) { out += row.*text; },
            CellText::FromFile};
}

}  // namespace

ReportLayout<SpotRow> spotLayout(bool longPath, bool kilometres, bool comments, int lineColumns, bool statuses) {
    // At 80 columns this is 17, or 12 with statuses, too narrow for the 14 characters of the
    // longer head below. A narrower line counts as 80. It must stay above 0, since the layout
    // takes a width of 0 for its name column.
    const int room = 1 + SPLIT_WIDTH + 1 + COMMENT_WIDTH + std::max(0, lineColumns - REPORT_WIDTH) -
                     (statuses ? 1 + STATUS_WIDTH : 0);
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
             // Without a place nothing is appended, and the layout skips an empty cell.
             if (row.located) out += formatMaskedNumber(HEADING, shownHeading(row.path.headingDeg, longPath));
         }},
        {longPath ? (kilometres ? "LP km" : "LP mi") : (kilometres ? "km" : "Miles"), 0, NUMBER_WIDTH, Align::Right,
         Overflow::Push, STAYS,
         [longPath, kilometres](std::string& out, const SpotRow& row) {
             if (!row.located) return;
             // The long path is worked out in miles first; the unit is left to distanceColumn.
             out +=
                 distanceColumn(longPath ? longPathMiles(row.path.distanceMiles) : row.path.distanceMiles, kilometres);
         }},
        textColumn("Sun", 1, 5, &SpotRow::sun),

        // What the line has left: where the DX listens, from the DX's
        // frequency ("+2", "-1"), then what the comment says beyond the other
        // columns (the whole comment goes under the line with --comments).
        // Its blanks are its own, so that a line ends with no blank.
        {room >= 14 ? " Split Comment" : " Split", 0, room, Align::Left, Overflow::Cut, STAYS,
         [comments](std::string& out, const SpotRow& row) {
             // Signed, in tenths where it has them: "+2", "-1.5", "+0".
             char split[32];
             // With no split `end` stays at the start, so `shown` below is empty and the unset
             // buffer is never read.
             char* end = split;
             if (row.split) {
                 // Rounded to tenths before the sign is chosen: 2.04 kHz up gives "+2", and 0.04
                 // down gives a negative zero, which is not below 0 and so shows as "+0".
                 const double by = std::round((*row.split - row.kilohertz) * 10) / 10;
                 const double size = std::fabs(by);
                 *end++ = by < 0 ? '-' : '+';
                 end = std::to_chars(end, std::end(split), size, std::chars_format::fixed,
                                     size == std::floor(size) ? 0 : 1)
                           .ptr;
             }
             const std::string_view remark = comments ? std::string_view() : row.remark;
             const std::string_view shown(split, static_cast<std::size_t>(end - split));
             // Returning before the leading blank keeps the cell truly empty, so the layout writes
             // nothing for it.
             if (shown.empty() && remark.empty()) return;
             out += ' ';
             out += shown;
             if (remark.empty()) return;
             // Pads the split to five characters so that remarks line up: "+2" gets three blanks,
             // no split gets five. A longer one such as "+1234.5" still gets one blank and moves
             // its remark right.
             out.append(static_cast<std::size_t>(std::max(1, SPLIT_WIDTH + 1 - static_cast<int>(shown.size()))), ' ');
             // Cleaned here because this column keeps the default CellText::Measured, for which
             // the layout only counts columns.
             appendPrintable(out, remark);
         }},
    };
    if (statuses) {
        // Goes in before the split column, which must therefore stay last in the list above. Its
        // gap and width are what `room` gave up.
        columns.insert(columns.end() - 1,
                       {"Stat", 1, STATUS_WIDTH, Align::Left, Overflow::Cut, STAYS,
                        [](std::string& out, const SpotRow& row) { out += shortStatus(row.status); }});
    }
    return ReportLayout<SpotRow>(std::move(columns));
}

void writeSpotRow(Console& console, const ReportLayout<SpotRow>& layout, const SpotRow& row, bool comments) {
    layout.writeRow(console, row);
    const auto under = [&](std::string_view text) {
        // Six blanks, the UTC column and the next one's gap, start the text under the kHz column.
        printAscii(console, OutputTarget::Screen, "      ");
        printText(console, OutputTarget::Screen, printableText(text));
        endLine(console, OutputTarget::Screen);
    };
    // The joined string is a temporary that lives until `under` returns, long enough for the view
    // of it. The comment comes before the note, and neither is cut to the line.
    if (comments && !row.comment.empty()) under(std::string(row.spotter) + ": " + std::string(row.comment));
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
    // The shared beam columns are collected apart so that each can be wrapped in a check of
    // `located`. A spot without a place still has all its columns, with empty fields, so the later
    // ones stay under their heads.
    std::vector<CsvColumn<SpotRow>> beam;
    addBeamCsvColumns(beam, nullptr);
    for (CsvColumn<SpotRow>& column : beam) {
        // The field function is copied into the wrapper, since `beam` is gone once this function
        // returns.
        columns.push_back({column.name, [field = column.field](std::string& out, const SpotRow& row) {
                               if (row.located) field(out, row);
                           }});
    }
    // The order here is the order in the CSV, with the area as the last column. The names are
    // literals, so the views kept in the columns stay valid.
    for (const auto& [name, field] :
         {std::pair{"sun", &SpotRow::sun}, std::pair{"station_sun", &SpotRow::stationSun},
          std::pair{"spotter", &SpotRow::spotter}, std::pair{"spotter_locator", &SpotRow::spotterLocator},
          std::pair{"comment", &SpotRow::comment}, std::pair{"note", &SpotRow::note},
          std::pair{"area", &SpotRow::area}}) {
        columns.push_back(text(name, field));
    }
    return CsvLayout<SpotRow>(std::move(columns));
}

}  // namespace beamheading
