#include "call_report.h"

#include <cmath>

#include "csv_report.h"
#include "masked_number.h"
#include "number_text.h"
#include "plain_numbers.h"
#include "result_line.h"
#include "text_columns.h"

namespace beamheading {

namespace {

constexpr OutputTarget SCREEN = OutputTarget::Screen;
constexpr int CALL_WIDTH = 11;    // the call and a blank
constexpr int PREFIX_WIDTH = 7;   // "3D2/c" and a blank
constexpr int FACTS_WIDTH = 16;   // "EU 14  28 +5:30 "
constexpr int FIRST_COLUMN = 6;   // after the running number and a blank

int entityColumn(bool withCall) { return FIRST_COLUMN + (withCall ? CALL_WIDTH : 0) + PREFIX_WIDTH; }

// The room the entity's name has: up to the facts, a blank before them.
int entityRoom(const WideColumns& columns, bool withCall) {
    return numbersColumn(columns) - FACTS_WIDTH - entityColumn(withCall) - 1;
}

// A text from the country file or the command line, cut to `room` columns
// with "." as its last when it is longer.
void printCut(Console& console, std::string_view text, int room) {
    const std::string shown = printableText(text);
    if (columnsOf(shown) <= room) {
        printText(console, SCREEN, shown);
        return;
    }
    std::string cut;
    int columns = 0;
    for (std::size_t at = 0; at < shown.size() && columns < room - 1;) {
        const std::size_t length = std::max<std::size_t>(1, utf8SequenceLength(shown, at));
        cut.append(shown, at, length);
        at += length;
        ++columns;
    }
    printText(console, SCREEN, cut + ".");
}

std::string twoDigits(int value) { return std::string(value < 10 ? " " : "").append(std::to_string(value)); }

}  // namespace

std::string localTimeText(double utcOffset) {
    const double east = -utcOffset;
    const long minutes = std::lround(std::fabs(east) * 60);
    if (minutes == 0) return "0";
    std::string text = std::string(east < 0 ? "-" : "+").append(std::to_string(minutes / 60));
    if (minutes % 60 != 0) text.append(minutes % 60 < 10 ? ":0" : ":").append(std::to_string(minutes % 60));
    return text;
}

void writeCallHeader(Console& console, const ReportStation& station, const WideColumns& columns, bool withCall) {
    writeStationLine(console, station, columns.sun);
    printAscii(console, SCREEN, "   #");
    tabTo(console, SCREEN, FIRST_COLUMN);
    if (withCall) printAscii(console, SCREEN, "Call");
    tabTo(console, SCREEN, entityColumn(withCall) - PREFIX_WIDTH);
    printAscii(console, SCREEN, "Pfx");
    tabTo(console, SCREEN, entityColumn(withCall));
    printAscii(console, SCREEN, "Entity");
    tabTo(console, SCREEN, numbersColumn(columns) - FACTS_WIDTH);
    printAscii(console, SCREEN, "Ct CQ ITU UTC");
    writeNumberHeads(console, columns);
}

void writeCallRow(Console& console, const WideColumns& columns, bool withCall, const CallRow& row) {
    static constexpr NumberMask COUNT(COUNT_MASK);
    printAscii(console, SCREEN, formatMaskedNumber(COUNT, row.number) + " ");
    if (withCall) {
        printCut(console, row.call, CALL_WIDTH - 1);
        tabTo(console, SCREEN, FIRST_COLUMN + CALL_WIDTH);
    }
    printCut(console, row.primaryPrefix, PREFIX_WIDTH - 1);
    tabTo(console, SCREEN, entityColumn(withCall));
    printCut(console, row.entity, entityRoom(columns, withCall));
    tabTo(console, SCREEN, numbersColumn(columns) - FACTS_WIDTH);
    printCut(console, row.continent, 2);
    tabTo(console, SCREEN, numbersColumn(columns) - FACTS_WIDTH + 3);
    printAscii(console, SCREEN, twoDigits(row.cqZone) + "  " + twoDigits(row.ituZone) + " ");
    printAscii(console, SCREEN, localTimeText(row.utcOffset));
    writeNumberColumns(console, columns, row.position, row.path);
}

void writeNoEntityRow(Console& console, long number, std::string_view call, std::string_view why) {
    static constexpr NumberMask COUNT(COUNT_MASK);
    printAscii(console, SCREEN, formatMaskedNumber(COUNT, number) + " ");
    printText(console, SCREEN, printableText(call));
    printAscii(console, SCREEN, ": no entity (");
    printText(console, SCREEN, why);
    printAscii(console, SCREEN, ")");
    endLine(console, SCREEN);
}

void writeCallCsvHeader(Console& console, bool withCall, const SolarDay* sun) {
    writeCsvHeaderOf(console,
                     withCall ? "number,call,entity,primary_prefix,continent,cq_zone,itu_zone,utc_offset"
                              : "number,entity,primary_prefix,continent,cq_zone,itu_zone,utc_offset",
                     sun);
}

void writeCallCsvRow(Console& console, bool withCall, const CallRow& row, const SolarDay* sun) {
    std::vector<std::string> fields{std::to_string(row.number)};
    if (withCall) fields.push_back(csvField(row.call));
    for (std::string& field : std::vector<std::string>{csvField(row.entity), csvField(row.primaryPrefix),
                                                       csvField(row.continent), std::to_string(row.cqZone),
                                                       std::to_string(row.ituZone), significantText(-row.utcOffset + 0.0, 4)}) {
        fields.push_back(std::move(field));
    }
    writeCsvRecord(console, std::move(fields), row.position, row.path, sun);
}

}  // namespace beamheading
