#include "spots_command.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "bands/band_plan.h"
#include "bands/bands.h"
#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "base/text_columns.h"
#include "cluster/solar_line.h"
#include "cluster/spot_feed.h"
#include "cluster/spot_line.h"
#include "command_rows.h"
#include "country/call_lookup.h"
#include "hamlib/daemon_link.h"
#include "numbers/number_text.h"
#include "radio/rigctld_client.h"
#include "reports/spot_report.h"
#include "reports/wide_report.h"
#include "rotator/rotctld_client.h"
#include "rotator/turning.h"

namespace beamheading {

namespace {

constexpr double NEVER = std::numeric_limits<double>::infinity();
constexpr double POLL_SECONDS = 1;   // a turning rotator is read so often, between spots
constexpr double REPLY_SECONDS = 2;  // the most a reading between spots may hold the stream

std::string degrees(double heading) { return oneDecimalText(headingToTenth(heading)); }

// The beam sent to spots with --turn: not more often than --hold, not for a
// heading where it points already; read between spots while it turns, and
// said where it came to rest. Stopped when the program is.
class SpotTurner {
public:
    SpotTurner(const CommandDevices& devices, const CommandLine& line) : devices_(devices), line_(line) {}

    /// The note of the spot's line when the beam is sent to it.
    std::string follow(double heading) {
        if (!line_.turnBeam) return "";
        const double now = devices_.clock.seconds();
        if (turned_ && now - lastTurn_ < line_.holdSeconds) return "";
        if (pointing_ && std::fabs(std::remainder(heading - *pointing_, 360.0)) <= line_.tolerance) return "";
        if (!link_) link_ = connectToRotator(rotatorAddressOf(devices_, line_), 5, devices_.network);
        TurnSettings settings;
        settings.wait = false;
        settings.tolerance = line_.tolerance;
        turnBeam(*link_, devices_.clock, heading, settings, {});
        pointing_ = heading;
        lastTurn_ = now;
        lastLook_ = now;
        lastSeen_.reset();
        turned_ = true;
        turning_ = true;
        return "turning the beam to " + degrees(heading) + " degrees";
    }

    /// When the rotator should next be read; never while it is at rest.
    double nextLook() const { return turning_ ? lastLook_ + POLL_SECONDS : NEVER; }

    /// Reads the turning rotator, briefly; once it has come to rest, says
    /// where it points.
    void look() {
        if (!turning_ || devices_.clock.seconds() < nextLook()) return;
        lastLook_ = devices_.clock.seconds();
        link_->limitNextReply(REPLY_SECONDS);
        const double now = headingOfAzimuth(beamAzimuth(*link_));
        // At rest: two looks a second apart the same (there, or stopped short).
        const bool still = lastSeen_ && std::fabs(std::remainder(now - *lastSeen_, 360.0)) <= 0.05;
        lastSeen_ = now;
        if (!still && lastLook_ - lastTurn_ < line_.waitSeconds) return;
        turning_ = false;
        printLine(devices_.console,
                  "      the beam points at " + degrees(now) + " degrees (asked " + degrees(*pointing_) + ")");
        flushConsole(devices_.console);
    }

    /// A turn sent is stopped, and where the beam stopped said.
    void stop() {
        if (!link_ || !turned_) return;
        try {
            link_->limitNextReply(REPLY_SECONDS);
            stopRotator(*link_);
            link_->limitNextReply(REPLY_SECONDS);
            stopped_ = headingOfAzimuth(beamAzimuth(*link_));
        } catch (const FatalError&) {
            // The daemon may be what failed; the program ends all the same.
        }
    }

    /// Where the beam stopped, once stop() has read it.
    std::optional<double> stopped() const { return stopped_; }

private:
    const CommandDevices& devices_;
    const CommandLine& line_;
    std::unique_ptr<RotatorLink> link_;
    std::optional<double> pointing_;
    std::optional<double> lastSeen_;
    std::optional<double> stopped_;
    double lastTurn_ = 0;
    double lastLook_ = 0;
    bool turned_ = false;
    bool turning_ = false;
};

// The radio put on each new spot with --tune: not more often than --hold,
// never while the operator transmits (the spot's tune waits until the PTT
// is off).
class SpotTuner {
public:
    SpotTuner(const CommandDevices& devices, const CommandLine& line) : devices_(devices), line_(line) {}

    /// The note of the spot's line: tuned to it, or waiting for the PTT.
    std::string follow(double kilohertz, const Mode& mode) {
        if (!line_.tuneRadio) return "";
        const double now = devices_.clock.seconds();
        if (tuned_ && now - lastTune_ < line_.holdSeconds) return "";
        waiting_ = {kilohertz, std::string(hamlibModeOf(mode, kilohertz))};
        try {
            return tryTune() ? tunedText() : "the radio transmits: tuning once it is done";
        } catch (const DaemonInterrupted&) {
            throw;
        } catch (const FatalError& fault) {
            skip(fault);
            return "";
        }
    }

    /// When a waiting tune should be tried again.
    double nextTry() const { return waiting_ ? lastTry_ + POLL_SECONDS : NEVER; }

    /// Tries a waiting tune again; says so when done.
    void retry() {
        if (!waiting_ || devices_.clock.seconds() < nextTry()) return;
        try {
            if (!tryTune()) return;
        } catch (const DaemonInterrupted&) {
            throw;
        } catch (const FatalError& fault) {
            skip(fault);
            return;
        }
        printLine(devices_.console, "      " + tunedText());
        flushConsole(devices_.console);
    }

private:
    // One rig fault ends no stream that runs unattended: said, that spot's
    // tune dropped, the next spot tried afresh.
    void skip(const FatalError& fault) {
        if (notedEndingSignal() != 0) throw fault;
        waiting_.reset();
        link_.reset();
        devices_.note(std::string(fault.what()) + ";\nthat spot is not tuned, the next is tried");
    }

    bool tryTune() {
        lastTry_ = devices_.clock.seconds();
        if (!link_) link_ = connectToRig(rigAddressOf(devices_, line_), 5, devices_.network);
        link_->limitNextReply(REPLY_SECONDS);
        if (isTransmitting(*link_)) return false;
        setFrequency(*link_, waiting_->kilohertz);
        setMode(*link_, waiting_->mode);
        tunedTo_ = *waiting_;
        waiting_.reset();
        tuned_ = true;
        lastTune_ = devices_.clock.seconds();
        return true;
    }

    std::string tunedText() const {
        return "the radio tuned to " + oneDecimalText(tunedTo_.kilohertz) + " kHz " + tunedTo_.mode;
    }

    struct Tune {
        double kilohertz;
        std::string mode;
    };
    const CommandDevices& devices_;
    const CommandLine& line_;
    std::unique_ptr<RigLink> link_;
    std::optional<Tune> waiting_;
    Tune tunedTo_{};
    double lastTune_ = 0;
    double lastTry_ = 0;
    bool tuned_ = false;
};

}  // namespace

void runSpotsCommand(const CommandDevices& devices, const CommandLine& line) {
    std::string address = line.cluster.empty() ? devices.cluster : line.cluster;
    if (address.empty()) {
        throw FatalError(
            "no DX cluster node named: give one (beamheading spots HOST[:PORT]),\n"
            "set BEAMHEADING_CLUSTER, or give - to read spots from standard input");
    }
    const ReportStation station = openSource(devices.files, line, Reads::Station).station;
    std::string login = line.login.empty() ? station.callSign : line.login;
    if (address != "-" && login.empty()) {
        throw FatalError("the node needs a call sign to log in with: give --login=CALL");
    }
    const CountryFile file = loadCountryFile(devices, line);
    std::optional<LogSummary> log;
    if (line.needed != Needed::No) log = loadLogs(devices, line, file);
    const GreatCircleStation from(station.position);
    Console& console = devices.console;
    const CsvLayout<SpotRow> csv = spotCsvLayout();
    const ReportLayout<SpotRow> layout = spotLayout(line.longPath, line.kilometres, line.comments);
    if (line.csv) {
        csv.writeHeader(console);
    } else {
        writeStationLine(console, station);
        layout.writeHeads(console);
    }
    flushConsole(console);

    clearNotedEndingSignal();
    const EndingSignalsCaught caught(noteEndingSignal);
    SpotTurner turner(devices, line);
    SpotTuner tuner(devices, line);
    SpotHearing hearing(spotFiltersOf(line), file, log ? &*log : nullptr, station.position, devices.clock);
    SpotFeed feed(devices.network, {address, login, line.sendCommands, line.timeoutSeconds}, devices.note);
    const double until = line.forSeconds > 0 ? devices.clock.seconds() + line.forSeconds : NEVER;
    std::string_view stationSunShown;
    long shown = 0;
    std::string text;
    try {
        while (line.count == 0 || shown < line.count) {
            const FeedEvent event = feed.next(text, until, std::min(turner.nextLook(), tuner.nextTry()));
            turner.look();
            tuner.retry();
            if (event == FeedEvent::End) break;
            if (event == FeedEvent::Quiet) continue;
            if (const std::optional<SolarFigures> solar = parseSolarLine(text)) {
                if (!line.csv) {
                    printLine(console, solarText(*solar));
                    flushConsole(console);
                }
                continue;
            }
            const std::optional<HeardSpot> heard = hearing.hear(text);
            if (!heard) {
                if (line.verbose && !text.empty() && !parseSpotLine(text)) {
                    devices.note("not a spot: " + wireText(text.substr(0, 60)));
                }
                continue;
            }
            const Spot& spot = heard->spot;
            const CallEntity& found = heard->found;
            std::string note(heard->newness);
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
                        ""};
            const auto addNote = [&](const std::string& more) {
                if (!more.empty()) note += (note.empty() ? "" : "; ") + more;
            };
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
                    stationSunShown = row.stationSun;
                }
                writeSpotRow(console, layout, row, line.comments);
            }
            flushConsole(console);  // each spot as it arrives
            ++shown;
        }
    } catch (const FatalError&) {
        // Ctrl-C, or a reader that quit (SIGPIPE): a turn sent is stopped
        // first, then where the beam stopped is said if the screen takes it,
        // and the program ends by the signal, as a filter does.
        if (notedEndingSignal() == 0) throw;
        const int signal = notedEndingSignal();
        turner.stop();
        try {
            if (turner.stopped()) {
                printLine(console,
                          "Stopped by a signal: the beam points at " + degrees(*turner.stopped()) + " degrees.");
            }
            flushConsole(console);
        } catch (const FatalError&) {
            // The screen may be what failed.
        }
        endBySignal(signal);
        throw;
    }
    if (line.verbose && feed.droppedLines() > 0) {
        devices.note(std::to_string(feed.droppedLines()) + " lines over 1 KiB dropped");
    }
}

}  // namespace beamheading
