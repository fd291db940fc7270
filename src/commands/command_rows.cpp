/*
 * Works out from the parsed command line what a report needs before its first row: the station,
 * the open city table, the country file, the arithmetic, the sun's day and the name filter. The
 * functions keep nothing between calls. forEachRow in the header joins station, table, arithmetic
 * and filter into rows.
 */
#include "command_rows.h"

#include "datafiles/city_table.h"
#include "datafiles/data_file_names.h"
#include "datafiles/station.h"
#include "text/fatal_error.h"
#include "time_text.h"

namespace beamheading {

CommandSource openSource(FileSystem& files, const CommandLine& line, Reads reads,
                         const std::function<void(const std::string&)>& note) {
    CommandSource source;
    if (line.from) {
        // With --from, station.dat is not read, so it may be absent; the call sign stays empty.
        source.station = {"", line.from->position};
    } else {
        const StationRecord station = loadStation(files);
        source.station = {station.callSign, {station.latitude, station.longitude}};
    }
    // The table stays empty here, and forEachRow takes that as the sign to walk the typed targets
    // instead.
    if (reads != Reads::StationAndTable) return source;
    if (findSpelling(files, CITY_TABLE)) {
        source.table.emplace(openCityTable(files));
        return source;
    }
    // An empty folder: the starter table, said once.
    const std::string starter = starterTablePath(files);
    std::unique_ptr<ReadableFile> shipped = files.openForReading(starter);
    if (!shipped) throw FatalError(missingFileMessage(CITY_TABLE, starter));
    if (note) {
        note("no city table here: using the starter table " + starter +
             ";\nfor a table of your own, copy it here:\n  cp " + starter + " .");
    }
    source.table.emplace(std::move(shipped), starter);
    return source;
}

CountryFile loadCountryFile(const CommandDevices& devices, const CommandLine& line) {
    return loadCountryFile(devices.files, line.countryFile, line.verbose, devices.note);
}

Arithmetic arithmeticOf(const CommandLine& line) {
    // --km or --sort makes wideReport() true and so moves list to Exact; -i alone leaves find on
    // Listing.
    const bool listingLines =
        (line.command == Command::List || line.command == Command::Find) && !line.csv && !line.wideReport();
    return listingLines ? Arithmetic::Listing : Arithmetic::Exact;
}

std::optional<SolarDay> solarDayOf(const CommandDevices& devices, const CommandLine& line) {
    if (!line.sunDate) return std::nullopt;
    if (!line.sunDate->empty()) return SolarDay(midnightOfDate(*line.sunDate));
    return SolarDay(midnightOf(devices.clock.utcSeconds()));
}

NameFilter nameFilterOf(const CommandLine& line) {
    if (line.command != Command::Find) return {};
    return {line.ignoreCase ? NameFilter::Match::PrefixFolded : NameFilter::Match::Prefix, line.prefix};
}

}  // namespace beamheading
