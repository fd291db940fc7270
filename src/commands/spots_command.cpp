/*
 * Reads lines from a DX cluster node or from standard input and prints the spots that the filters
 * let through, as table rows or CSV, with entity, path and sun. The feed yields a line, the
 * hearing turns it into a spot with its lookups, and the turner and tuner may then act on it and
 * add to its note. Those two also get their turn on each pass of the loop, since their waits share
 * the feed's. The heads are flushed and the signals caught before the first wait.
 */
#include "spots_command.h"

#include <algorithm>

#include "bands/band_plan.h"
#include "bands/bands.h"
#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "base/text_columns.h"
#include "cluster/solar_line.h"
#include "cluster/split_text.h"
#include "cluster/spot_feed.h"
#include "cluster/spot_line.h"
#include "command_rows.h"
#include "country/call_lookup.h"
#include "hearing/spot_following.h"
#include "numbers/number_text.h"
#include "reports/spot_report.h"
#include "reports/wide_report.h"

namespace beamheading {

namespace {

// What --turn and --tune work with.
FollowSettings followSettingsOf(const CommandDevices& devices, const CommandLine& line) {
    FollowSettings settings;
    settings.turn = line.turnBeam;
    settings.tune = line.tuneRadio;
    settings.holdSeconds = line.holdSeconds;
    settings.tolerance = line.tolerance;
    settings.waitSeconds = line.waitSeconds;
    // An address is worked out just for the device asked for, so --turn alone doesn't call for a
    // rig's address, nor --tune for a rotator's.
    if (line.turnBeam) settings.rotatorAddress = rotatorAddressOf(devices, line);
    if (line.tuneRadio) settings.rigAddress = rigAddressOf(devices, line);
    return settings;
}

}  // namespace

void runSpotsCommand(const CommandDevices& devices, const CommandLine& line) {
    std::string address = line.cluster;
    // The command line comes first, then the variable. A variable of "-" means standard input and
    // is no host to parse, so it skips this step and is taken over as it stands by the next.
    if (address.empty() && !devices.cluster.empty() && devices.cluster != "-")
        address = environmentAddress(devices.cluster, CLUSTER_PORT, "the node's", "BEAMHEADING_CLUSTER");
    if (address.empty()) address = devices.cluster;
    if (address.empty()) {
        throw FatalError(
            "no DX cluster node named: give one (beamheading spots HOST[:PORT]),\n"
            "set BEAMHEADING_CLUSTER, or give - to read spots from standard input");
    }
    const ReportStation station = openSource(devices.files, line, Reads::Station).station;
    // The station's own call serves when --login is not given; standard input needs neither.
    std::string login = line.login.empty() ? station.callSign : line.login;
    if (address != "-" && login.empty()) {
        throw FatalError("the node needs a call sign to log in with: give --login=CALL");
    }
    const CountryFile file = loadCountryFile(devices, line);
    std::optional<LogSummary> log;
    // Without log files the summary stays unset, and with it the status key, the layout's log
    // setting and the hearing's log.
    if (!line.logFiles.empty()) log = loadLogs(devices, line, file);
    const GreatCircleStation from(station.position);
    Console& console = devices.console;
    const CsvLayout<SpotRow> csv = spotCsvLayout();
    const ReportLayout<SpotRow> layout =
        spotLayout(line.longPath, line.kilometres, line.comments, devices.columns, log.has_value());
    if (line.csv) {
        csv.writeHeader(console);
    } else {
        writeStationLine(console, station);
        if (log) printLine(console, std::string(SPOT_STATUS_KEY));
        layout.writeHeads(console);
    }
    // The loop below may wait long for its first spot, so the heads are sent out now.
    flushConsole(console);

    // Cleared before the catching starts: the other way round, a signal arriving between the two
    // would be wiped out, and without the clearing an old one would make a later failure look like
    // a signal.
    clearNotedEndingSignal();
    const EndingSignalsCaught caught(noteEndingSignal);
    const FollowDevices following{console, devices.network, devices.clock, devices.note};
    const FollowSettings settings = followSettingsOf(devices, line);
    SpotTurner turner(following, settings);
    SpotTuner tuner(following, settings);
    const std::optional<CallAreas> areas = loadCallAreas(devices, line);
    SpotHearing hearing(spotFiltersOf(line), file, log ? &*log : nullptr, station.position, devices.clock,
                        areas ? &*areas : nullptr);
    SpotFeed feed(devices.network, {address, login, line.sendCommands, line.timeoutSeconds}, devices.note);
    // A moment on the clock's seconds, not a length: --for 60 seconds begun at 1000 ends at 1060,
    // and 0 sets no end.
    const double until = line.forSeconds > 0 ? devices.clock.seconds() + line.forSeconds : NEVER;
    // Starts empty, so the first spot shown with a sun state has it said.
    std::string_view stationSunShown;
    long shown = 0;
    std::string text;
    try {
        // A count of 0 sets no limit. Just the rows written add to shown: solar lines and filtered
        // spots don't use up the count.
        while (line.count == 0 || shown < line.count) {
            // The wait is bounded by the earlier of the turner's and tuner's next moments. Both
            // are then served whatever the event, so a busy feed can't hold them up and a quiet
            // one still wakes them.
            const FeedEvent event = feed.next(text, until, std::min(turner.nextLook(), tuner.nextTry()));
            turner.look();
            tuner.retry();
            if (event == FeedEvent::End) break;
            if (event == FeedEvent::Quiet) continue;
            // Tried ahead of the spot, since a solar report is no spot. In CSV it is taken and
            // dropped, as it has no row there.
            if (const std::optional<SolarFigures> solar = parseSolarLine(text)) {
                if (!line.csv) {
                    printLine(console, solarText(*solar));
                    flushConsole(console);
                }
                continue;
            }
            const std::optional<HeardSpot> heard = hearing.hear(text);
            if (!heard) {
                // An empty result from hear may be a spot filtered out as well as a line that is
                // none; parsing the text again tells them apart, so that just the second is noted.
                if (line.verbose && !text.empty() && !parseSpotLine(text)) {
                    devices.note("not a spot: " + wireText(text.substr(0, 60)));
                }
                continue;
            }
            const Spot& spot = heard->spot;
            const CallEntity& found = heard->found;
            // The status has a column of its own on the terminal; CSV has it in its note.
            std::string note(heard->watched ? "watched" : "");
            if (line.csv && !heard->status.empty()) note += (note.empty() ? "" : "; ") + std::string(heard->status);
            // Filled by position, with blanks for what depends on the entity, the area and the
            // notes; those are set below, and a call with no entity keeps located false.
            SpotRow row{spot.minuteOfDay,
                        spot.kilohertz,
                        heard->band ? heard->band->name : "",
                        heard->mode.name,
                        spot.call,
                        found.matched,
                        "",
                        "",
                        false,
                        {},
                        {},
                        "",
                        heard->sunHere,
                        spot.spotter,
                        spot.spotterLocator,
                        spot.comment,
                        splitOf(spot.comment, spot.kilohertz),
                        "",
                        "",
                        ""};
            const std::string remark = commentBeyond(spot.comment, heard->mode.name, spot.kilohertz);
            row.remark = remark;
            row.status = heard->status;
            if (heard->area != nullptr) row.area = heard->area->name;
            // Joins remarks with "; " and skips empty ones: "watched" and then "new one" give
            // "watched; new one".
            const auto addNote = [&](const std::string& more) {
                if (!more.empty()) note += (note.empty() ? "" : "; ") + more;
            };
            // Without an entity there is no place to point at, so the beam isn't asked to follow;
            // the radio still is, as it needs just frequency and mode.
            if (found.entity != nullptr) {
                row.entity = found.entity->name;
                row.primaryPrefix = found.entity->primaryPrefix;
                row.continent = found.facts.continent;
                row.located = true;
                row.position = {found.facts.latitude, found.facts.longitude};
                row.path = greatCirclePath(from, row.position);
                row.sun = heard->sunThere;
                addNote(turner.follow(shownHeading(row.path.headingDeg, line.longPath)));
            }
            addNote(tuner.follow(spot.kilohertz, heard->mode));
            row.note = note;
            if (line.csv) {
                csv.writeRow(console, row);
            } else {
                // The station's own sun, said when it changes.
                if (row.stationSun != stationSunShown) {
                    printLine(console, timeOfDayText(spot.minuteOfDay) + " at the station: " +
                                           (row.stationSun == "grey" ? "the grey line" : std::string(row.stationSun)));
                    // Remembered so that the line comes once per change: grey, grey and then
                    // another state give two lines for three spots.
                    stationSunShown = row.stationSun;
                }
                writeSpotRow(console, layout, row, line.comments);
            }
            // The bell for what the operator asked to hear of.
            if (line.bell && !line.csv && (heard->watched || heard->status == "new one")) console.screen.write("\a");
            // Each spot as it arrives: written before the feed waits for more.
            if (!feed.hasWholeLine()) flushConsole(console);
            ++shown;
        }
    } catch (const FatalError&) {
        // Ctrl-C, or a reader that quit (SIGPIPE): a turn sent is stopped
        // first, then where the beam stopped is said if the screen takes it,
        // and the program ends by the signal, as a filter does.
        if (notedEndingSignal() == 0) throw;
        // Past the test above the failure came with a signal; one without a signal has gone up
        // unchanged.
        const int signal = notedEndingSignal();
        turner.stop();
        try {
            // Set when there is a stopping place to tell. The text goes to a screen that may be
            // gone, so its own failure is swallowed here and can't keep the program from ending by
            // the signal.
            if (turner.stopped()) {
                printLine(console, "Stopped by a signal: the beam points at " +
                                       oneDecimalText(headingToTenth(*turner.stopped())) + " degrees.");
            }
            flushConsole(console);
        } catch (const FatalError&) {
            // The screen may be what failed.
        }
        // The throw after it matters if this call returns: the failure then still reaches the
        // caller.
        endBySignal(signal);
        throw;
    }
    // Reached when the loop ends by itself, at the feed's end or the count; a failure leaves
    // without this tally.
    if (line.verbose && feed.droppedLines() > 0) {
        devices.note(std::to_string(feed.droppedLines()) + " lines over 1 KiB dropped");
    }
}

}  // namespace beamheading
