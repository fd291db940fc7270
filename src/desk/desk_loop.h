#pragma once
// The desk's one loop: the HTTP server, the state, the minute's map, the
// daemons' readings (each daemon spoken to on a thread of its own) and the
// spots from the feed's thread, handed in through a bounded queue. It runs
// until an ending signal, the time asked for, or a fault of the feed.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "base/clock.h"
#include "cluster/spot_feed.h"
#include "console/console.h"
#include "country/call_areas.h"
#include "country/country_file.h"
#include "datafiles/file_system.h"
#include "hearing/heard_spots.h"
#include "logbook/log_summary.h"
#include "map/land_outlines.h"
#include "net/tcp_connection.h"
#include "places/kept_rows.h"
#include "places/report_station.h"

namespace beamheading {

/// The outside world the desk works with.
struct DeskDevices {
    Console& console;                              // the page's address, a turn stopped by a signal
    Network& network;                              // the daemons and the node
    Clock& clock;                                  // the minute, the sun, the repeat window, the polls
    std::function<void(const std::string&)> note;  // on standard error; the desk goes on
    FileSystem* files = nullptr;                   // the log QSOs are appended to; none: no logging
};

/// What the desk shows and where it listens: records, already read.
struct DeskSetup {
    ReportStation station;
    KeptRows cities;                                    // the table's, on the map and found by the box
    CountryFile country;                                // a spot's and a call's entity
    std::optional<CallAreas> areas;                     // a call's area, where the table has one
    std::optional<LogSummary> log;                      // what is new, when asked
    std::string logFile;                                // where QSOs logged from the page go
    std::string programVersion;                         // in a new log's header
    std::unordered_map<std::size_t, long> dxccNumbers;  // a QSO's DXCC number, by the entity's place
    std::optional<LandOutlines> land;                   // the map's land, if there is a land file
    SpotFilters filters;
    std::optional<double> radiusMiles;  // the map out to that far only
    std::string radiusText;             // as its title names it
    double beamwidth = 60;
    bool kilometres = false;  // distances in km, else in miles
    std::string rotatorAddress, rigAddress;
    std::string listenHost = "127.0.0.1";  // a numeric address (isNumericAddress)
    int listenPort = 8073;
    std::string token;
    std::optional<SpotFeedSettings> feed;  // the spots' node, or standard input
    double forSeconds = 0;                 // end after so long; 0 for never
};

/// Whether the desk can listen on `host` as it is (an address, not a name).
bool isNumericAddress(const std::string& host);

/// Runs the desk until it ends. An ending signal ends the program by it
/// (after a turn under way is stopped); a fault of the feed or of the
/// listening socket throws FatalError.
void runDesk(const DeskDevices& devices, DeskSetup setup);

}  // namespace beamheading
