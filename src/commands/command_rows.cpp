#include "command_rows.h"

#include "datafiles/city_table.h"
#include "datafiles/station.h"
#include "time_text.h"

namespace beamheading {

CommandSource openSource(FileSystem& files, const CommandLine& line, Reads reads) {
    CommandSource source;
    if (line.from) {
        source.station = {"", line.from->position};
    } else {
        const StationRecord station = loadStation(files);
        source.station = {station.callSign, {station.latitude, station.longitude}};
    }
    if (reads == Reads::StationAndTable) source.table.emplace(openCityTable(files));
    return source;
}

CountryFile loadCountryFile(const CommandDevices& devices, const CommandLine& line) {
    return loadCountryFile(devices.files, line.countryFile, line.verbose, devices.note);
}

Arithmetic arithmeticOf(const CommandLine& line) {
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
