/*
 * Lays out the lines and CSV records that show a call sign or DXCC entity with its zones, local
 * time and beam. Both layouts are lists of columns, each with a small function that appends one
 * CallRow field to the text being built; the beam columns are added by helpers shared with other
 * reports. The same row type serves with and without a call, so the builders are told which form
 * is wanted. Offsets are held as hours to add to local time for UTC, and both outputs turn the
 * sign round so that east is positive.
 */
#include "call_report.h"

#include <algorithm>
#include <cmath>

#include "base/plain_numbers.h"
#include "base/text_columns.h"
#include "numbers/number_text.h"

namespace beamheading {

namespace {

constexpr int CALL_ROOM = 10;   // the call's least room: "VP2E/W1AW" and more
constexpr int PREFIX_ROOM = 6;  // "3D2/c"

Column<CallRow> textColumn(std::string_view head, int width, std::string_view CallRow::*text) {
    return {head,
            1,
            width,
            Align::Left,
            Overflow::Cut,
            STAYS,
            [text](std::string& out, const CallRow& row) { out += row.*text; },
            CellText::FromFile};
}

Column<CallRow> zoneColumn(std::string_view head, int width, int CallRow::*zone) {
    return {head, 1, width, Align::Right, Overflow::Push, STAYS, [zone](std::string& out, const CallRow& row) {
                out += std::to_string(row.*zone);
            }};
}

}  // namespace

// Rounds to whole minutes before splitting off the hours, so the minutes part never reaches 60 and
// an offset under half a minute shows as "0" without a sign. The sign is written apart from the
// hours, which keeps it when they are 0: 0.5 gives "-0:30". An offset of -5.5 is 330 minutes east,
// hence "+5:30".
std::string localTimeText(double utcOffset) {
    const double east = -utcOffset;
    const long minutes = std::lround(std::fabs(east) * 60);
    if (minutes == 0) return "0";
    std::string text = std::string(east < 0 ? "-" : "+").append(std::to_string(minutes / 60));
    if (minutes % 60 != 0) text.append(minutes % 60 < 10 ? ":0" : ":").append(std::to_string(minutes % 60));
    return text;
}

ReportLayout<CallRow> callLayout(const WideColumns& options, const std::vector<std::string>* calls) {
    std::vector<Column<CallRow>> columns{
        {"#", 0, 4, Align::Right, Overflow::Push, STAYS,
         // 0: an entity with no number (one for some contests only).
         [](std::string& out, const CallRow& row) {
             if (row.number != 0) out += runningNumberText(row.number);
         }},
    };
    // A null pointer drops the column; an empty list keeps it at CALL_ROOM. The width is measured
    // on the printable form of each call, and the list is not needed once the layout is built.
    if (calls != nullptr) {
        int room = CALL_ROOM;
        for (const std::string& call : *calls) room = std::max(room, columnsOf(printableText(call)));
        columns.push_back(textColumn("Call", room, &CallRow::call));
    }
    columns.push_back(textColumn("Pfx", PREFIX_ROOM, &CallRow::primaryPrefix));
    columns.push_back(textColumn("Entity", 0, &CallRow::entity));
    columns.push_back(textColumn("Ct", 2, &CallRow::continent));
    columns.push_back(zoneColumn("CQ", 2, &CallRow::cqZone));
    columns.push_back(zoneColumn("ITU", 3, &CallRow::ituZone));
    // Six columns hold the longest usual form, such as "+12:45".
    columns.push_back({"UTC", 1, 6, Align::Left, Overflow::Push, STAYS,
                       [](std::string& out, const CallRow& row) { out += localTimeText(row.utcOffset); }});
    addBeamColumns(columns, options);
    return ReportLayout<CallRow>(std::move(columns));
}

void writeNoEntityRow(Console& console, long number, std::string_view call, std::string_view why) {
    constexpr OutputTarget SCREEN = OutputTarget::Screen;
    printAscii(console, SCREEN, runningNumberText(number) + " ");
    printText(console, SCREEN, printableText(call));
    printAscii(console, SCREEN, ": no entity (");
    printText(console, SCREEN, why);
    printAscii(console, SCREEN, ")");
    endLine(console, SCREEN);
}

CsvLayout<CallRow> callCsvLayout(bool withCall, const SolarDay* sun) {
    std::vector<CsvColumn<CallRow>> columns{
        {"number",
         [](std::string& out, const CallRow& row) {
             // With no number the field stays empty, but CsvLayout still writes its comma, so
             // later fields keep their places.
             if (row.number != 0) out += std::to_string(row.number);
         }},
    };
    if (withCall)
        columns.push_back({"call", [](std::string& out, const CallRow& row) { appendCsvField(out, row.call); }});
    columns.push_back({"entity", [](std::string& out, const CallRow& row) { appendCsvField(out, row.entity); }});
    columns.push_back(
        {"primary_prefix", [](std::string& out, const CallRow& row) { appendCsvField(out, row.primaryPrefix); }});
    columns.push_back({"continent", [](std::string& out, const CallRow& row) { appendCsvField(out, row.continent); }});
    columns.push_back({"cq_zone", [](std::string& out, const CallRow& row) { out += std::to_string(row.cqZone); }});
    columns.push_back({"itu_zone", [](std::string& out, const CallRow& row) { out += std::to_string(row.ituZone); }});
    // Negating an offset of 0 gives minus zero; adding 0.0 makes it plain zero, so no "-0" can
    // reach the file. An offset of -9 is written as 9.
    columns.push_back(
        {"utc_offset", [](std::string& out, const CallRow& row) { out += significantText(-row.utcOffset + 0.0, 4); }});
    addBeamCsvColumns(columns, sun);
    // Comes after the beam and sun columns, and is empty when the position is the entity's own
    // point.
    if (withCall)
        columns.push_back({"area", [](std::string& out, const CallRow& row) { appendCsvField(out, row.area); }});
    return CsvLayout<CallRow>(std::move(columns));
}

}  // namespace beamheading
