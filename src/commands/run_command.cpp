#include "commands.h"

#include <functional>
#include <optional>

#include "city_table.h"
#include "csv_report.h"
#include "masked_number.h"
#include "reports.h"
#include "result_line.h"
#include "sorted_rows.h"
#include "station.h"
#include "wide_report.h"

namespace beamheading {

namespace {

ReportStation stationOf(FileSystem& files, const CommandLine& line) {
    if (line.hasFrom) return {"", line.from.position};
    const StationRecord station = loadStation(files);
    return {station.callSign, {station.latitude, station.longitude}};
}

bool wanted(const CommandLine& line, std::string_view name) {
    if (line.command != Command::Find) return true;
    return line.ignoreCase ? matchesPrefixIgnoringCase(name, line.prefix) : matchesPrefix(name, line.prefix);
}

// Every place of the report with its beam, in table order (or the order
// typed), the heading carried from one to the next as in the listing.
void forEachRow(std::optional<RecordReader>& table, const CommandLine& line, const ReportStation& station,
                const std::function<void(const BeamRow&)>& use) {
    const BeamStation origin(station.position);
    float previousHeading = 0;
    if (line.command == Command::To) {
        long number = 1;
        for (const TypedPosition& target : line.targets) {
            const BeamResult result = computeBeam(origin, target.position, previousHeading);
            previousHeading = result.headingDeg;
            use({number++, target.text, "", target.position, result});
        }
        return;
    }
    CityRecord city;
    for (long number = 1; !table->atEnd(); ++number) {
        readCity(*table, city);
        if (!wanted(line, city.name)) continue;
        const Position position{city.latitude, city.longitude};
        const BeamResult result = computeBeam(origin, position, previousHeading);
        previousHeading = result.headingDeg;
        use({number, city.name, city.stateCountry, position, result});
    }
    table->close();
}

// The interactive listing's lines: list leads each with its running number,
// find with a space, to with the position's place among those typed.
void writeListingRow(Console& console, const CommandLine& line, const BeamRow& row) {
    static constexpr NumberMask COUNT(COUNT_MASK);
    if (line.command == Command::Find) {
        writeResultLine(console, OutputTarget::Screen, " ", row.name, row.stateCountry, row.result);
        return;
    }
    const std::string lead = formatMaskedNumber(COUNT, row.number) + " ";
    if (line.command == Command::List) {
        writeResultLine(console, OutputTarget::Screen, lead, row.name, row.stateCountry, row.result);
        return;
    }
    printAscii(console, OutputTarget::Screen, lead);
    printFileText(console, OutputTarget::Screen, row.name);
    writeBeamColumns(console, OutputTarget::Screen, row.result);
}

}  // namespace

bool matchesPrefixIgnoringCase(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (folded(name[i]) != folded(prefix[i])) return false;
    }
    return true;
}

void runCommand(Console& console, FileSystem& files, const CommandLine& line) {
    // Both files are opened before a line is written: a missing one leaves
    // no half report behind.
    const ReportStation station = stationOf(files, line);
    std::optional<RecordReader> table;
    if (line.command != Command::To) table.emplace(openCityTable(files));
    const WideColumns columns{line.longPath, line.kilometres, line.locators};
    std::function<void(const BeamRow&)> write;
    if (line.csv) {
        writeCsvHeader(console);
        write = [&](const BeamRow& row) { writeCsvRow(console, row); };
    } else if (line.wideReport()) {
        writeWideHeader(console, station, columns);
        write = [&](const BeamRow& row) { writeWideRow(console, columns, row); };
    } else {
        write = [&](const BeamRow& row) { writeListingRow(console, line, row); };
    }
    if (line.sort == SortOrder::Table) {
        forEachRow(table, line, station, write);
    } else {
        SortedRows rows;
        forEachRow(table, line, station, [&](const BeamRow& row) { rows.add(row); });
        rows.sort(line.sort);
        for (std::size_t i = 0; i < rows.size(); ++i) write(rows.at(i));
    }
    flushConsole(console);
}

}  // namespace beamheading
