#include "command_rows.h"

#include "datafiles/city_table.h"
#include "datafiles/station.h"
#include "time_text.h"

namespace beamheading {

CommandSource openSource(FileSystem& files, const CommandLine& line) {
    CommandSource source;
    if (line.from) {
        source.station = {"", line.from->position};
    } else {
        const StationRecord station = loadStation(files);
        source.station = {station.callSign, {station.latitude, station.longitude}};
    }
    const bool table = line.command == Command::List || line.command == Command::Find ||
                       ((line.command == Command::Map || (line.command == Command::Turn && !line.turnHeading)) &&
                        !line.mapEntities);
    if (table) source.table.emplace(openCityTable(files));
    return source;
}

Arithmetic arithmeticOf(const CommandLine& line) {
    const bool listingLines = (line.command == Command::List || line.command == Command::Find) && !line.csv &&
                              !line.wideReport();
    return listingLines ? Arithmetic::Listing : Arithmetic::Exact;
}

std::optional<SolarDay> solarDayOf(const CommandDevices& devices, const CommandLine& line) {
    if (!line.sunDate) return std::nullopt;
    if (!line.sunDate->empty()) return SolarDay(midnightOfDate(*line.sunDate));
    return SolarDay(midnightOf(devices.now()));
}

NameFilter nameFilterOf(const CommandLine& line) {
    if (line.command != Command::Find) return {};
    return {line.ignoreCase ? NameFilter::Match::PrefixFolded : NameFilter::Match::Prefix, line.prefix};
}

}  // namespace beamheading
