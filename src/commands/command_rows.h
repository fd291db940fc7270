#pragma once
// The places of a command's report, each with its beam: the positions typed
// for to, or the cities of the table the command takes, worked out in
// order with the heading carried from one to the next, as the interactive
// listing does.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "command_line.h"
#include "commands.h"
#include "country/call_areas.h"
#include "country/country_source.h"
#include "datafiles/file_system.h"
#include "datafiles/record_reader.h"
#include "hearing/heard_spots.h"
#include "map/land_outlines.h"
#include "places/kept_rows.h"
#include "places/report_station.h"
#include "reports/beam_listing.h"
#include "sun/solar_position.h"

namespace beamheading {

/// What a command reads: its station, and for list, find and the map of
/// cities the city table (to names its places; call and dxcc read the
/// country file). Both are opened before a line is written, so that a
/// missing file leaves no half report behind.
struct CommandSource {
    ReportStation station;
    std::optional<RecordReader> table;
};

enum class Reads { Station, StationAndTable };

/// The station is --from's position, or station.dat's call sign and
/// position (a missing station file throws FatalError).
/// Without a city table here, the command line uses the starter table the
/// program ships, and `note` says so once.
CommandSource openSource(FileSystem& files, const CommandLine& line, Reads reads,
                         const std::function<void(const std::string&)>& note = {});

/// The country file the command line asks for (--cty, or the first found);
/// --verbose names it in a note.
CountryFile loadCountryFile(const CommandDevices& devices, const CommandLine& line);

/// The call areas the command line asks for (--areas=FILE), the shipped
/// table, or none (--areas=none, or none installed, said with --verbose).
std::optional<CallAreas> loadCallAreas(const CommandDevices& devices, const CommandLine& line);

/// Today, as the call areas' periods take it: the devices' clock's day.
long todayOf(const CommandDevices& devices);

/// The table of DXCC numbers: --dxcc-table's, or the one the program ships;
/// empty when there is none.
std::string dxccTablePath(const CommandDevices& devices, const CommandLine& line);

/// The DXCC number of each current entity of the country file, by its
/// place, from dxccTablePath's table; none without one.
std::unordered_map<std::size_t, long> dxccNumbersOfLine(const CommandDevices& devices, const CommandLine& line,
                                                        const CountryFile& country);

/// The logs of --log, read against the country file; each refused record
/// said, and with --verbose what decided the entities; each QSO's place to
/// `eachQso` where it is given (at its call's area where it has one).
LogSummary loadLogs(const CommandDevices& devices, const CommandLine& line, const CountryFile& country,
                    std::function<void(const QsoPoint&)> eachQso = {});

/// Every DXCC entity of the country file at its position, named by its primary prefix, the
/// entity's name as its state, with the beam from `station`.
KeptRows entityRows(const CountryFile& file, const GeoPosition& station);

/// The rotator's daemon: --rotator's, the environment's, or rotctld's own
/// on this machine.
std::string rotatorAddressOf(const CommandDevices& devices, const CommandLine& line);

/// The rig's daemon: --rig's, the environment's, or rigctld's own on this
/// machine.
std::string rigAddressOf(const CommandDevices& devices, const CommandLine& line);

/// The log qso and the desk append to: --log's, BEAMHEADING_LOG's, or
/// log.adi in the current folder.
std::string appendedLogOf(const CommandDevices& devices, const CommandLine& line);

/// An address from an environment variable, checked: a fault names the
/// variable.
std::string environmentAddress(const std::string& address, int port, std::string_view whose, const char* variable);

/// Turns the beam to `heading` as the command line asks (--tolerance,
/// --wait, --no-wait), saying where it points.
void turnBeamTo(const CommandDevices& devices, const CommandLine& line, double heading);

/// The place a report turns the beam to: the first it wrote.
struct TurnTarget {
    std::string name;
    double heading;  // as the line shows it: the short path's, or the long path's with --long-path
};

/// Turns the beam to the first of `places` places the report wrote (none:
/// nothing turns). A turn that ends short throws FatalError saying where
/// the beam stopped.
void turnToFirstPlace(const CommandDevices& devices, const CommandLine& line, const std::optional<TurnTarget>& first,
                      long places);

/// The land file a map is drawn with: the one named, or else the one the
/// program ships, where it is installed or in the source tree.
inline constexpr const char* LAND_FILE = "land.dat";

/// The map's land: BEAMHEADING_LAND_FILE's, or the installed one; without
/// one, nothing (and a note says so).
std::optional<LandOutlines> loadLand(const CommandDevices& devices);

/// The map's --radius, if any: in miles, and as its title names it
/// ("2,500 km"), in the unit given or the map's own.
struct MapRadius {
    double miles;
    std::string text;
};
std::optional<MapRadius> mapRadiusOf(const CommandLine& line);

/// The day of --sun: its date, or today's (UTC) by the devices' clock;
/// nothing without --sun.
std::optional<SolarDay> solarDayOf(const CommandDevices& devices, const CommandLine& line);

/// Which cities of the table the command takes: find's prefix, or every one.
NameFilter nameFilterOf(const CommandLine& line);

/// spots' and desk's filters of the spots, from their options.
SpotFilters spotFiltersOf(const CommandLine& line);

/// The arithmetic of the command's lines: the interactive listing's for
/// list and find in its layout, the exact one for every other output.
Arithmetic arithmeticOf(const CommandLine& line);

/// Calls write(row) for each place; the row's texts last until it returns.
/// Reads the table to its end and closes it.
template <typename Write>
void forEachRow(CommandSource& source, const CommandLine& line, Write&& write) {
    float previousHeading = 0;
    BeamWorker beams(source.station.position, arithmeticOf(line), previousHeading);
    if (!source.table) {
        long number = 1;
        for (const TypedPosition& target : line.targets) {
            write(BeamRow{number++, target.text, "", target.position, beams(target.position)});
        }
        return;
    }
    listTable(*source.table, beams, nameFilterOf(line), write);
}

}  // namespace beamheading
