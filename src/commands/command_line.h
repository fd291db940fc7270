#pragma once
// The command line: what each command and option asks for.
//
//   beamheading list [OPTIONS]              every city of the table
//   beamheading find PREFIX [OPTIONS]       the cities whose names begin so
//   beamheading to POSITION... [OPTIONS]    each position given
//   beamheading call CALL... [OPTIONS]      the entity of each call sign or prefix
//   beamheading dxcc [OPTIONS]              every DXCC entity of the country file
//   beamheading map [OPTIONS]               the great-circle map, in SVG
//   beamheading turn [DEGREES] [OPTIONS]    turn the beam, or say where it points
//
// Options may come before, between or after the arguments; "--name=value"
// and "--name value" are the same; "--" ends the options (a prefix that
// begins with "-"). Anything else throws UsageError.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bands/band_plan.h"
#include "beam/beam.h"
#include "logbook/adif_modes.h"
#include "logbook/log_summary.h"
#include "places/kept_rows.h"

namespace beamheading {

enum class Command { List, Find, To, Call, Dxcc, Map, Turn, Spots, Log, Station, Tune, Desk, Qso };

/// What --needed asks for: the entities not yet worked, or not yet confirmed.

/// A position as typed and where it is.
struct TypedPosition {
    std::string text;
    GeoPosition position;  // as typed, in double precision
    bool byName = false;   // to's call, prefix or city: its position found when the files are read
};

struct CommandLine {
    Command command = Command::List;
    std::string prefix;                  // find
    bool ignoreCase = false;             // find: A-Z and a-z alike
    std::vector<TypedPosition> targets;  // to
    std::vector<std::string> calls;      // call: the call signs or prefixes, as typed (blanks aside)
    bool callsFromInput = false;         // call -: more calls on standard input, one or more a line
    std::size_t inputCallsAt = 0;        // where among the calls given the "-" stood
    std::string countryFile;             // --cty: the country file to read; empty to look for one
    bool verbose = false;                // --verbose: name the country file read
    bool allEntities = false;            // dxcc --all: the entities that count in some contests only too
    std::string continent;               // dxcc --continent: only its entities; empty for all
    std::optional<TypedPosition> from;   // --from: the station's position, not station.dat's
    bool longPath = false;
    bool kilometres = false;
    bool locators = false;
    SortOrder sort = SortOrder::Table;
    bool csv = false;
    std::optional<std::string> sunDate;  // --sun[=DATE]: sunrise and sunset that day; "" for today (UTC)
    std::optional<std::string> atTime;   // --at=TIME, "now" or UTC: the map's grey line then; spots and desk start then
    // The map's own.
    int mapSize = 1000;                     // --size: the image's width and height, in pixels
    int ringStep = 0;                       // --rings: miles or km between distance rings; 0 for the default
    std::vector<std::string> pathPrefixes;  // --to, as often as given: the cities whose paths are drawn
    // --radius=DISTANCE: the chart out to that far, in "km" or "mi" as
    // given ("" for the map's own unit); nothing for the whole globe.
    struct Radius {
        double value;
        std::string unit;
    };
    std::optional<Radius> mapRadius;
    bool mapEntities = false;  // --dxcc: the entities of the country file as the dots
    // The rotator's.
    bool turnBeam = false;              // --turn: to, find and call turn the beam to the first place
    std::optional<double> turnHeading;  // turn DEGREES; nothing: say where the beam points
    std::string rotator;                // --rotator=HOST[:PORT]; empty: the environment's or rotctld's default
    double tolerance = 2;               // --tolerance: degrees from the heading that are there
    double waitSeconds = 180;           // --wait: the most a turn may take
    bool noWait = false;                // --no-wait: send the heading and end
    std::string outputFile;             // -o: where the map goes; empty for standard output
    // The cluster's.
    std::string cluster;                    // spots HOST[:PORT], "-" for standard input; empty: $BEAMHEADING_CLUSTER
    std::string login;                      // --login: the call to log in with; empty: the station's
    std::vector<std::string> sendCommands;  // --send, as often as given: sent once logged in
    std::vector<std::string> bands;         // --band, as often as given: only spots on these bands ("20m")
    std::string dxPrefix;                   // --dx: only spotted calls that begin so
    std::vector<std::string> watch;         // --watch: calls and prefixes whose spots are marked
    bool bell = false;                      // spots --bell: the terminal's bell for a watched or new one
    std::string spotterContinent;           // --spotter-continent: only spots heard there
    double holdSeconds = 60;                // --hold: the least time between two turns to spots
    long count = 0;                         // --count: end after so many spots; 0 for no end
    double forSeconds = 0;                  // --for: end after so long; 0 for no end
    double timeoutSeconds = 30;             // --timeout: the longest wait for the node's login prompt
    std::optional<ModeGroup> modeGroup;     // --mode: only spots of cw, phone or digital
    bool comments = false;                  // --comments: each spot's comment on a line under it
    bool repeats = false;                   // --repeats: a call spotted again on its band within 10 minutes too
    bool tuneRadio = false;                 // --tune: the radio to each new spot
    // The radio's: tune KHZ [MODE], and --rig.
    std::optional<double> tuneKilohertz;   // nothing: say where the radio is
    std::optional<std::string> tuneMode;   // as Hamlib names it; nothing: the band plan's
    std::optional<double> splitKilohertz;  // tune --split: transmit there
    std::string rig;                       // --rig=HOST[:PORT]; empty: the environment's or rigctld's default
    // The desk's.
    std::string listen;     // --listen=ADDRESS:PORT; empty: 127.0.0.1:8073
    double beamwidth = 60;  // --beamwidth: the wedge drawn for the beam, degrees
    std::string tokenFile;  // --token-file: keeps the token from one start to the next
    // The station's: station CALL POSITION [--name= --street= --city= --state=].
    std::string stationCall;
    std::optional<TypedPosition> stationPosition;
    std::optional<std::string> stationName, stationStreet, stationCity, stationState;
    // The log's.
    std::vector<std::string> logFiles;  // log FILE..., or --log=FILE as often as given
    Needed needed = Needed::No;         // --needed[=confirmed]: only what the log lacks
    std::string dxccTable;              // --dxcc-table: the DXCC numbers; empty for the shipped table
    std::string areasFile;              // --areas: the call areas; empty for the shipped table, "none" for none
    // The QSO's: qso CALL [--khz= | --band=] [--mode=] [--sent= --rcvd= --comment=] [--dupe-ok].
    std::string qsoCall;
    std::optional<double> qsoKilohertz;   // --khz; nothing: --band's, or the rig's
    std::optional<AdifMode> qsoMode;      // --mode, as ADIF names it; nothing: the rig's
    std::string rstSent, rstReceived;     // empty: the mode's usual report
    std::string qsoComment;
    bool dupeOk = false;                  // --dupe-ok: logged though the log has it

    /// True when the lines are the wider report, not the interactive listing's.
    bool wideReport() const {
        return !csv && (longPath || kilometres || locators || sort != SortOrder::Table || sunDate.has_value());
    }
};

/// The words after the program's name, the first a command.
CommandLine parseCommandLine(const std::vector<std::string_view>& words);

/// True when the first word names a command (and not an option such as --help).
bool isCommandWord(std::string_view word);

/// The first word among `words` (up to "--") shaped as an option that no
/// command takes, or nothing.
std::optional<std::string> unknownOptionIn(std::span<const std::string_view> words);

}  // namespace beamheading
