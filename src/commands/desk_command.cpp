/*
 * Gathers what the live page needs from the command line, the data files and the environment into
 * one DeskSetup, then hands it to runDesk. The country data is loaded first, as the log and the
 * DXCC numbers are worked out against it. Bad addresses and a missing login are refused before
 * runDesk is called, so such a fault ends the command before the desk starts.
 */
#include "desk_command.h"

#include "base/fatal_error.h"
#include "base/plain_numbers.h"
#include "base/random_text.h"
#include "build_settings.h"
#include "command_rows.h"
#include "desk/desk_loop.h"
#include "usage_error.h"

namespace beamheading {

namespace {

constexpr int DESK_PORT = 8073;

// The page's token: a new one each start, or the one --token-file keeps
// (written there on the first start).
std::string deskToken(const CommandDevices& devices, const CommandLine& line) {
    // Without a file the token lasts for this run only.
    if (line.tokenFile.empty()) return randomHex(16);
    if (const std::optional<std::string> kept = readWhole(devices.files, line.tokenFile, 1024)) {
        // The file is written as the token and a newline, so line ends come off before the length
        // is checked.
        std::string text(trimBlanks(*kept));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Exactly 32 lower-case hex digits pass. Other text is refused, not overwritten: the
        // option may name some other file by mistake.
        if (text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos) return text;
        throw FatalError(line.tokenFile + " (--token-file) holds no desk token;\nremove it for a new one");
    }
    const std::string token = randomHex(16);
    devices.files.replaceWhole(line.tokenFile, token + "\n");
    return token;
}

}  // namespace

void runDeskCommand(const CommandDevices& devices, const CommandLine& line) {
    CommandSource source = openSource(devices.files, line, Reads::StationAndTable, devices.note);
    DeskSetup setup;
    setup.station = source.station;
    setup.country = loadCountryFile(devices, line);
    setup.areas = loadCallAreas(devices, line);
    // The log QSOs are logged to: read with any other --log, or, where it is
    // not there yet and not named, its marks shown from the first QSO logged.
    setup.logFile = appendedLogOf(devices, line);
    setup.programVersion = PROGRAM_VERSION;
    const bool logThere = devices.files.kindOf(setup.logFile) != EntryKind::Missing;
    // A copy, because the original list still tells below whether a log was named at all.
    CommandLine reading = line;
    if (!logThere) {
        // A log not there yet can't be read, so only the others named stay in the list.
        std::erase(reading.logFiles, setup.logFile);
        if (devices.note) devices.note(setup.logFile + " is not there yet: the first QSO logged begins it");
    } else if (line.logFiles.empty()) {
        reading.logFiles.push_back(setup.logFile);
    }
    if (!reading.logFiles.empty()) {
        setup.log = loadLogs(devices, reading, setup.country);
    } else if (!line.logFiles.empty()) {
        // Named, and not there yet: every spot a new one until a QSO is logged.
        setup.log = emptyLogOf(setup.country);
    }
    setup.dxccNumbers = dxccNumbersOfLine(devices, line, setup.country);
    forEachRow(source, line, [&](const BeamRow& row) { setup.cities.add(row); });
    setup.land = loadLand(devices);
    setup.filters = spotFiltersOf(line);
    if (const std::optional<MapRadius> radius = mapRadiusOf(line)) {
        setup.radiusMiles = radius->miles;
        setup.radiusText = radius->text;
    }
    setup.beamwidth = line.beamwidth;
    setup.kilometres = line.kilometres;
    setup.rotatorAddress = rotatorAddressOf(devices, line);
    setup.rigAddress = rigAddressOf(devices, line);
    setup.token = deskToken(devices, line);

    const HostPort where = parseHostPort(line.listen.empty() ? "127.0.0.1:" + std::to_string(DESK_PORT) : line.listen,
                                         DESK_PORT, "the desk's");
    if (!isNumericAddress(where.host)) {
        // --listen=8080 gives the host "8080", all digits: that gets the hint about a port alone.
        const bool portAlone = where.host.find_first_not_of("0123456789") == std::string::npos;
        throw UsageError(portAlone ? "--listen takes ADDRESS:PORT, not a port alone: " + where.host +
                                         "\n(127.0.0.1:" + where.host + ", say)"
                                   : "--listen takes an address, not a name: " + where.host +
                                         "\n(127.0.0.1, [::1] or 0.0.0.0, with :PORT)");
    }
    setup.listenHost = where.host;
    setup.listenPort = where.port;

    std::string address = line.cluster;
    // The command line's node comes before the environment's. "-" means standard input, not a
    // host, so it skips the address parsing and is copied as it stands below.
    if (address.empty() && !devices.cluster.empty() && devices.cluster != "-")
        address = environmentAddress(devices.cluster, CLUSTER_PORT, "the node's", "BEAMHEADING_CLUSTER");
    if (address.empty()) address = devices.cluster;
    if (!address.empty()) {
        const std::string login = line.login.empty() ? source.station.callSign : line.login;
        // Standard input has nobody to log in to, so only a node needs a call sign.
        if (address != "-" && login.empty())
            throw FatalError("the node needs a call sign to log in with: give --login=CALL");
        // With no address the feed stays unset.
        setup.feed = SpotFeedSettings{address, login, line.sendCommands, line.timeoutSeconds};
    }
    setup.forSeconds = line.forSeconds;

    // The setup is moved, so nothing may read it after this call.
    runDesk(DeskDevices{devices.console, devices.network, devices.clock, devices.note, &devices.files},
            std::move(setup));
}

}  // namespace beamheading
