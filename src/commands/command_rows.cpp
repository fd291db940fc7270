/*
 * Works out what a command runs on from its parsed options and the devices: the station, the data
 * files, the logs, the daemons' addresses, the filters and the map's radius. Where a thing can be
 * named in several ways, an option on the line wins, then a value from the environment, then a
 * shipped file or a default. What may be absent comes back as an empty optional, string or map for
 * the caller to test, while a needed file that is missing throws FatalError. The turning functions
 * at work here take the heading a report has already shown, so they run after its rows.
 */
#include "command_rows.h"

#include <algorithm>
#include <cmath>

#include "base/fatal_error.h"
#include "beam/beam_values.h"
#include "beam/great_circle.h"
#include "datafiles/city_table.h"
#include "datafiles/data_file_names.h"
#include "datafiles/shipped_data.h"
#include "datafiles/station.h"
#include "map/land_outlines.h"
#include "numbers/number_text.h"
#include "rotator/rotctld_client.h"
#include "time_text.h"
#include "turn_on_console.h"

namespace beamheading {

// With Reads::Station the table stays empty and no city table is looked for, so a command that
// works from the country file runs without one. forEachRow reads an empty table as a sign to use
// the typed targets.
CommandSource openSource(FileSystem& files, const CommandLine& line, Reads reads,
                         const std::function<void(const std::string&)>& note) {
    CommandSource source;
    // With --from the station file is not opened at all, so it may be missing. The call sign is
    // then empty, since a typed position brings none.
    if (line.from) {
        source.station = {"", line.from->position};
    } else {
        const StationRecord station = loadStation(files);
        source.station = {station.callSign, {station.latitude, station.longitude}};
    }
    if (reads != Reads::StationAndTable) return source;
    if (findSpelling(files, CITY_TABLE)) {
        source.table.emplace(openCityTable(files));
        return source;
    }
    // An empty folder: the starter table, said once.
    const std::string starter = starterTablePath(files);
    // Opened before the note is given, so a missing starter ends in the error alone and no note
    // says it is in use.
    std::unique_ptr<ReadableFile> shipped = files.openForReading(starter);
    if (!shipped) throw FatalError(missingFileMessage(CITY_TABLE, starter));
    if (note) {
        note("no city table here: using the starter table " + starter +
             ";\nfor a table of your own, copy it here:\n  " + copyHereCommand(starter));
    }
    // The reader takes over the open file; shipped is null from here on.
    source.table.emplace(std::move(shipped), starter);
    return source;
}

// Four arguments select the overload that does the reading; this one takes two and does not call
// itself.
CountryFile loadCountryFile(const CommandDevices& devices, const CommandLine& line) {
    return loadCountryFile(devices.files, line.countryFile, line.verbose, devices.note);
}

// areasFile has three meanings: "none" turns the areas off, empty searches the shipped places, and
// other text is the path itself. Finding no shipped table is no fault, because calls can still be
// placed at their entity's point, but a path that cannot be read is one.
std::optional<CallAreas> loadCallAreas(const CommandDevices& devices, const CommandLine& line) {
    if (line.areasFile == "none") return std::nullopt;
    std::string path = line.areasFile;
    if (path.empty()) {
        for (const std::string& place : shippedDataPaths(CALL_AREAS_FILE)) {
            // The kind is tested so that a folder of that name is passed over and the search goes
            // on to the next place.
            if (devices.files.kindOf(place) == EntryKind::File) {
                path = place;
                break;
            }
        }
        if (path.empty()) {
            if (line.verbose) devices.note("no table of call areas: each call's beam goes to its entity's point");
            return std::nullopt;
        }
    }
    // The limit is 16 MiB: 16 shifted left by 20 bits is 16,777,216 bytes.
    const std::optional<std::string> text = readWhole(devices.files, path, 16 << 20);
    if (!text) throw FatalError("the table of call areas " + path + " (--areas) is not there");
    if (line.verbose) devices.note("call areas: " + path);
    return parseCallAreas(*text, path);
}

long todayOf(const CommandDevices& devices) { return dayNumberOf(devices.clock.utcSeconds()); }

// Listing needs all three: list or find, no CSV and no wide report. So find with --csv gets Exact,
// as does map.
Arithmetic arithmeticOf(const CommandLine& line) {
    const bool listingLines =
        (line.command == Command::List || line.command == Command::Find) && !line.csv && !line.wideReport();
    return listingLines ? Arithmetic::Listing : Arithmetic::Exact;
}

// sunDate has three states: absent for no --sun, present but empty for today, and present with
// text for that date. Testing the optional alone would not tell the last two apart.
std::optional<SolarDay> solarDayOf(const CommandDevices& devices, const CommandLine& line) {
    if (!line.sunDate) return std::nullopt;
    if (!line.sunDate->empty()) return SolarDay(midnightOfDate(*line.sunDate));
    return SolarDay(midnightOf(devices.clock.utcSeconds()));
}

NameFilter nameFilterOf(const CommandLine& line) {
    if (line.command != Command::Find) return {};
    return {line.ignoreCase ? NameFilter::Match::PrefixFolded : NameFilter::Match::Prefix, line.prefix};
}

// The values are matched to the fields of SpotFilters by position, so their order here must follow
// the order of declaration there.
SpotFilters spotFiltersOf(const CommandLine& line) {
    return {line.bands,  line.modeGroup, line.dxPrefix, line.continent, line.spotterContinent,
            line.needed, line.repeats,   line.watch};
}

// A path from the option is returned without a look at the disk; the shipped places are tested,
// and the first that is a file wins.
std::string dxccTablePath(const CommandDevices& devices, const CommandLine& line) {
    if (!line.dxccTable.empty()) return line.dxccTable;
    for (const std::string& place : shippedDataPaths(DXCC_NUMBER_TABLE)) {
        if (devices.files.kindOf(place) == EntryKind::File) return place;
    }
    return "";
}

std::unordered_map<std::size_t, long> dxccNumbersOfLine(const CommandDevices& devices, const CommandLine& line,
                                                        const CountryFile& country) {
    const std::string table = dxccTablePath(devices, line);
    // The empty map is a signal as well as a result: runDxccCommand takes it to mean there is no
    // table and numbers the rows itself.
    if (table.empty()) return {};
    return dxccNumbersOf(devices.files, table, country, devices.note);
}

LogSummary loadLogs(const CommandDevices& devices, const CommandLine& line, const CountryFile& country,
                    std::function<void(const QsoPoint&)> eachQso) {
    // Checked before a file is opened, so a band the table cannot hold stops the command at once.
    for (const std::string& band : line.bands) {
        if (!logBandIndex(band)) throw FatalError("the log's table has the bands 160m to 70cm, not " + band);
    }
    LogReading reading;
    // The map's marks at their calls' areas; the counting is the entity's alone.
    const std::optional<CallAreas> areas = eachQso ? loadCallAreas(devices, line) : std::nullopt;
    // eachQso is moved from here, so the test that decides whether to load the areas has to stand
    // above this line.
    reading.eachQso = std::move(eachQso);
    // A pointer into the local areas, null without them. It is good until this function returns,
    // which covers the readLogs call below.
    reading.areas = areas ? &*areas : nullptr;
    reading.note = devices.note;
    // For spots and desk the mode group is left out of the log's reading; spotFiltersOf hands the
    // same option to the filter of the spots instead.
    reading.mode = line.command == Command::Spots || line.command == Command::Desk ? std::nullopt : line.modeGroup;
    reading.numberTable = dxccTablePath(devices, line);
    LogSummary summary = readLogs(devices.files, line.logFiles, country, reading);
    if (summary.refused > 0 && devices.note) {
        devices.note(std::to_string(summary.refused) + " record" + (summary.refused == 1 ? "" : "s") +
                     " of the log refused; the rest were read");
    }
    if (line.verbose && devices.note) {
        devices.note(summary.numberTable
                         ? "the entities of " + std::to_string(summary.byNumber) + " QSOs by their DXCC number, of " +
                               std::to_string(summary.byCall) +
                               " by their call;\nthe numbers' table: " + reading.numberTable
                         : "the entities by the call: no table of DXCC numbers found\n(--dxcc-table=FILE names one)");
    }
    return summary;
}

// Numbers count the entities kept, not their places in the file: where the second of three is no
// DXCC entity, the rows are numbered 1 and 2.
KeptRows entityRows(const CountryFile& file, const GeoPosition& station) {
    const GreatCircleStation from(station);
    KeptRows rows;
    long number = 1;
    for (const Entity& entity : file.entities) {
        if (!entity.dxcc) continue;
        const GeoPosition position{entity.facts.latitude, entity.facts.longitude};
        rows.add({number++, entity.primaryPrefix, entity.name, position, greatCirclePath(from, position)});
    }
    return rows;
}

std::string environmentAddress(const std::string& address, int port, std::string_view whose, const char* variable) {
    try {
        // Parsed for the check alone; the result is dropped and the caller gets the text back as
        // it was set, to be parsed again when connecting.
        parseHostPort(address, port, whose);
    } catch (const FatalError& fault) {
        throw FatalError(std::string(fault.what()) + " (" + variable + ");\nset it to HOST[:PORT], or unset it");
    }
    return address;
}

// The default address, said with --verbose where its variable is set but empty.
std::string defaultAddress(const CommandDevices& devices, const CommandLine& line, const char* variable, int port,
                           const char* whose) {
    const std::string address = "localhost:" + std::to_string(port);
    const auto& empty = devices.emptyVariables;
    if (line.verbose && devices.note && std::find(empty.begin(), empty.end(), variable) != empty.end()) {
        devices.note(std::string(variable) + " is empty: " + whose + " daemon is at " + address + " by default");
    }
    return address;
}

// Takes the first --log file, although loadLogs reads them all, since a new QSO goes to one file.
// An unset variable and an empty one both leave devices.log empty; emptyVariables tells them apart
// for the note.
std::string appendedLogOf(const CommandDevices& devices, const CommandLine& line) {
    if (!line.logFiles.empty()) return line.logFiles.front();
    if (!devices.log.empty()) return devices.log;
    const auto& empty = devices.emptyVariables;
    if (line.verbose && devices.note && std::find(empty.begin(), empty.end(), "BEAMHEADING_LOG") != empty.end()) {
        devices.note("BEAMHEADING_LOG is empty: the log is log.adi in the current folder by default");
    }
    return "log.adi";
}

// The environment's address is checked here so that a fault can name the variable; one typed as an
// option is returned as it stands.
std::string rotatorAddressOf(const CommandDevices& devices, const CommandLine& line) {
    if (!line.rotator.empty()) return line.rotator;
    if (!devices.rotator.empty())
        return environmentAddress(devices.rotator, ROTCTLD_PORT, "the rotator's", "BEAMHEADING_ROTATOR");
    return defaultAddress(devices, line, "BEAMHEADING_ROTATOR", ROTCTLD_PORT, "the rotator's");
}

std::string rigAddressOf(const CommandDevices& devices, const CommandLine& line) {
    if (!line.rig.empty()) return line.rig;
    if (!devices.rig.empty()) return environmentAddress(devices.rig, RIGCTLD.port, "the rig's", "BEAMHEADING_RIG");
    return defaultAddress(devices, line, "BEAMHEADING_RIG", RIGCTLD.port, "the radio's");
}

void turnBeamTo(const CommandDevices& devices, const CommandLine& line, double heading) {
    // link owns the connection and lives to the end of this function, so it outlasts the turn that
    // borrows it below.
    const std::unique_ptr<RotatorLink> link = connectToRotator(rotatorAddressOf(devices, line), 5, devices.network);
    TurnSettings settings;
    settings.tolerance = line.tolerance;
    settings.waitSeconds = line.waitSeconds;
    settings.wait = !line.noWait;
    turnOnConsole(devices.console, devices.terminal, *link, devices.clock, heading, settings);
}

// Does nothing without the option to turn or without a first place. The extra line appears from
// two places up, where it would otherwise be unclear which one was chosen.
void turnToFirstPlace(const CommandDevices& devices, const CommandLine& line, const std::optional<TurnTarget>& first,
                      long places) {
    if (!line.turnBeam || !first) return;
    if (places > 1) {
        printLine(devices.console,
                  "Turning to the first of " + std::to_string(places) + " places, " + first->name + ".");
    }
    turnBeamTo(devices, line, first->heading);
}

// Natural Earth's 1:110m land is 0.5 MB; its 1:10m land, the finest, 30 MB.
constexpr std::size_t MOST_LAND_BYTES = std::size_t{64} << 20;

// The unit is the one typed after the number, else the map's own. With 2500 and kilometres asked
// for, the text is "2,500 km" and miles is 2500 divided by the kilometres in a mile, about 1,553.
std::optional<MapRadius> mapRadiusOf(const CommandLine& line) {
    if (!line.mapRadius) return std::nullopt;
    const std::string unit = !line.mapRadius->unit.empty() ? line.mapRadius->unit : line.kilometres ? "km" : "mi";
    const double value = line.mapRadius->value;
    // A whole value is shown without decimals and others with one, as 12.5. The rounding touches
    // the text alone; miles is worked out from the value as given.
    const std::string number =
        value == std::floor(value) ? wholeText(static_cast<long>(value)) : withoutPadding(fixedText(value, 1));
    return MapRadius{unit == "km" ? value / KILOMETRES_PER_MILE : value, number + " " + unit};
}

std::optional<LandOutlines> loadLand(const CommandDevices& devices) {
    // A land file named in the environment is the sole candidate, so a wrong name ends in the note
    // below and not in the shipped land drawn unasked.
    const std::vector<std::string> candidates =
        devices.landFile.empty() ? shippedDataPaths(LAND_FILE) : std::vector<std::string>{devices.landFile};
    for (const std::string& path : candidates) {
        if (const std::optional<std::string> text = readWhole(devices.files, path, MOST_LAND_BYTES)) {
            // The first file that can be read settles the search: a fault in parsing it does not
            // lead on to the next candidate.
            return parseLandOutlines(*text, path);
        }
    }
    std::string looked;
    for (const std::string& path : candidates) looked += "\n  " + path;
    if (devices.note) devices.note("no land outlines found; the map is drawn without land. Looked for:" + looked);
    return std::nullopt;
}

}  // namespace beamheading
