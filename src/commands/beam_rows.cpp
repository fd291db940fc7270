/*
 * Works out the beam for each place of a command and hands it to a callback. openTableFor and
 * reportStationOf run first, and forEachRow takes what they give. For to, the places come from the
 * command line and no table is opened; for find, the cities pass through wanted.
 */
#include "beam_rows.h"

#include "city_table.h"
#include "reports.h"
#include "station.h"
#include "text_columns.h"

namespace beamheading {

namespace {

bool wanted(const CommandLine& line, std::string_view name) {
    if (line.command != Command::Find) return true;
    return line.ignoreCase ? matchesPrefixIgnoringCase(name, line.prefix) : matchesPrefix(name, line.prefix);
}

}  // namespace

bool matchesPrefixIgnoringCase(std::string_view name, std::string_view prefix) {
    // Keeps name[i] below in range; an empty prefix matches every name.
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lowerAscii(name[i]) != lowerAscii(prefix[i])) return false;
    }
    return true;
}

std::optional<RecordReader> openTableFor(FileSystem& files, const CommandLine& line) {
    std::optional<RecordReader> table;
    // forEachRow reads the table through this optional unchecked, so both must go by the same
    // test.
    if (line.command != Command::To) table.emplace(openCityTable(files));
    return table;
}

ReportStation reportStationOf(FileSystem& files, const CommandLine& line) {
    if (line.hasFrom) return {"", line.from.position};
    const StationRecord station = loadStation(files);
    return {station.callSign, {station.latitude, station.longitude}};
}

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
    // The number counts the cities passed over too: the third city of the table is 3 even if find
    // shows it first.
    for (long number = 1; !table->atEnd(); ++number) {
        readCity(*table, city);
        if (!wanted(line, city.name)) continue;
        const Position position{city.latitude, city.longitude};
        const BeamResult result = computeBeam(origin, position, previousHeading);
        previousHeading = result.headingDeg;
        // The texts point into city, which the next round fills again.
        use({number, city.name, city.stateCountry, position, result});
    }
    table->close();
}

}  // namespace beamheading
