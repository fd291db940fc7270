#include "spots_command.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bands/bands.h"
#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "base/text_columns.h"
#include "cluster/spot_line.h"
#include "cluster/standard_input.h"
#include "cluster/telnet.h"
#include "command_rows.h"
#include "country/call_lookup.h"
#include "net/tcp_connection.h"
#include "numbers/number_text.h"
#include "reports/spot_report.h"
#include "reports/wide_report.h"
#include "rotator/rotctld_client.h"
#include "rotator/turning.h"
#include "sun/calendar.h"
#include "sun/solar_position.h"

namespace beamheading {

namespace {

constexpr int CLUSTER_PORT = 7300;
constexpr double CONNECT_SECONDS = 10;
constexpr double LONGEST_BACKOFF_SECONDS = 60;
constexpr double REFUSAL_SECONDS = 10;  // a close this soon after the login, with no spot, is a refusal

using Steady = std::chrono::steady_clock;

Steady::time_point secondsFromNow(double seconds) {
    return Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

// The words a node asks for the call with.
bool isLoginPrompt(std::string_view text) {
    std::string lower;
    for (const char c : text.substr(text.size() > 200 ? text.size() - 200 : 0)) lower += lowerAscii(c);
    for (const std::string_view prompt : {"login:", "call:", "callsign:", "your call", "call sign:"}) {
        if (lower.find(prompt) != std::string::npos) return true;
    }
    return false;
}

// Where the spots come from: a node over telnet, or standard input.
class SpotFeed {
public:
    SpotFeed(const CommandDevices& devices, const CommandLine& line, std::string address, std::string login)
        : devices_(devices), line_(line), address_(std::move(address)), login_(std::move(login)) {}

    /// The next line, without its line end; false at the end of standard
    /// input or when the time is up. A dropped connection is said and made
    /// again, waiting 1, 2, 4... up to 60 seconds between tries.
    bool nextLine(std::string& out, const std::function<double()>& secondsLeft) {
        for (;;) {
            if (notedEndingSignal() != 0) throw WaitInterrupted();
            if (takeLine(out)) return true;
            const double left = secondsLeft();
            if (left <= 0) return false;
            if (address_ == "-") {
                const long got = readStandardInput(pending_, secondsFromNow(std::min(left, 60.0)));
                if (got == 0) return takeLast(out);
                continue;
            }
            if (!connection_) {
                connect();
                continue;  // what came with the login first
            }
            std::string bytes;
            const long got = connection_->receiveSome(bytes, secondsFromNow(std::min(left, 60.0)));
            if (got > 0) {
                take(bytes);
                continue;
            }
            if (got < 0) continue;
            // A node that turns the call away says so in a line and closes
            // the connection, with no spot yet.
            if (!spotSeen_ && (pending_.empty() || pending_.back() == '\n') &&
                devices_.clock.seconds() - loggedInAt_ < REFUSAL_SECONDS) {
                throw FatalError("the node at " + address_ + " refused the login " + login_ +
                                 " and closed the connection" +
                                 (lastWords_.empty() ? "" : ":\n'" + wireText(lastWords_) + "'"));
            }
            // The node dropped the connection: said, and made again.
            connection_.reset();
            pending_.clear();
            skipping_ = false;
            devices_.note("the connection to " + address_ + " dropped; connecting again in " +
                          std::to_string(static_cast<long>(backoff_)) + " s");
            devices_.clock.sleep(backoff_);
            backoff_ = std::min(backoff_ * 2, LONGEST_BACKOFF_SECONDS);
        }
    }

    /// A line the feed set aside: longer than a node's lines are.
    long droppedLines() const { return dropped_; }

private:
    void connect() {
        const HostPort host = parseHostPort(address_, CLUSTER_PORT, "the node's");
        connection_ = std::make_unique<TcpConnection>(host, address_, CONNECT_SECONDS, "DX cluster node");
        telnet_ = TelnetFilter();
        // The login: the node's prompt, answered with the call, then its commands.
        std::string seen;
        const Steady::time_point deadline = secondsFromNow(line_.timeoutSeconds);
        for (;;) {
            std::string bytes;
            const long got = connection_->receiveSome(bytes, deadline);
            if (got < 0) {
                throw FatalError("the node at " + address_ + " sent no login prompt in " +
                                 oneDecimalText(line_.timeoutSeconds) + " seconds;\ncheck the address and the port");
            }
            if (got == 0) {
                throw FatalError("the node at " + address_ + " closed the connection before its login prompt");
            }
            std::string text, answers;
            telnet_.take(bytes, text, answers);
            if (!answers.empty()) connection_->sendAll(answers);
            seen += text;
            if (seen.size() > 4096) seen.erase(0, seen.size() - 4096);
            if (isLoginPrompt(seen)) break;
        }
        connection_->sendAll(login_ + "\r\n");
        for (const std::string& command : line_.sendCommands) connection_->sendAll(command + "\r\n");
        loggedInAt_ = devices_.clock.seconds();
        spotSeen_ = false;
        lastWords_.clear();
    }

    void take(const std::string& bytes) {
        std::string text, answers;
        telnet_.take(bytes, text, answers);
        if (!answers.empty()) connection_->sendAll(answers);
        pending_ += text;
    }

    // A whole line from what has come; a line over 1 KiB is dropped whole.
    bool takeLine(std::string& out) {
        for (;;) {
            const std::size_t end = pending_.find('\n');
            if (end == std::string::npos) {
                if (pending_.size() > MOST_SPOT_LINE_BYTES) {
                    pending_.clear();
                    if (!skipping_) ++dropped_;
                    skipping_ = true;
                }
                return false;
            }
            const bool skip = skipping_ || end > MOST_SPOT_LINE_BYTES;
            if (skip && !skipping_) ++dropped_;
            skipping_ = false;
            if (!skip) out.assign(pending_, 0, end);
            pending_.erase(0, end + 1);
            if (skip) continue;
            if (!out.empty() && out.back() == '\r') out.pop_back();
            if (out.starts_with("DX de ")) {
                spotSeen_ = true;
                backoff_ = 1;  // the connection works: the next drop waits 1 s again
            } else if (!out.empty()) {
                lastWords_ = out.substr(0, 60);
            }
            return true;
        }
    }

    // The last line of standard input, without its line end.
    bool takeLast(std::string& out) {
        if (pending_.empty() || skipping_ || pending_.size() > MOST_SPOT_LINE_BYTES) return false;
        out = std::move(pending_);
        pending_.clear();
        return true;
    }

    const CommandDevices& devices_;
    const CommandLine& line_;
    std::string address_;
    std::string login_;
    std::unique_ptr<TcpConnection> connection_;
    TelnetFilter telnet_;
    std::string pending_;
    bool skipping_ = false;
    long dropped_ = 0;
    double backoff_ = 1;
    double loggedInAt_ = 0;
    bool spotSeen_ = false;
    std::string lastWords_;  // the node's last line that was not a spot
};

// The sun where the spot is, at the spot's time on the clock's day.
std::string_view sunAt(const CommandDevices& devices, const Spot& spot, GeoPosition where) {
    const std::int64_t now = devices.clock.utcSeconds();
    std::int64_t moment = midnightOf(now) + spot.minuteOfDay * 60;
    if (moment > now + 3600) moment -= 86400;  // a spot from before midnight
    const double elevation = sunElevation(static_cast<double>(moment), where.latitude, where.longitude);
    if (elevation > 0) return "day";
    return elevation >= CIVIL_TWILIGHT_DEGREES ? "grey" : "night";
}

// The beam sent to spots with --turn: not more often than --hold, not for
// a heading where it points already. Stopped when the program is.
class SpotTurner {
public:
    SpotTurner(const CommandDevices& devices, const CommandLine& line) : devices_(devices), line_(line) {}

    /// The note of the spot's line when the beam is turned to it.
    std::string follow(double heading) {
        if (!line_.turnBeam) return "";
        const double now = devices_.clock.seconds();
        if (turned_ && now - lastTurn_ < line_.holdSeconds) return "";
        if (pointing_ && std::fabs(std::remainder(heading - *pointing_, 360.0)) <= line_.tolerance) return "";
        if (!link_) {
            std::string address = !line_.rotator.empty() ? line_.rotator : devices_.rotator;
            if (address.empty()) address = "localhost:" + std::to_string(ROTCTLD_PORT);
            link_ = connectToRotator(address, 5);
        }
        TurnSettings settings;
        settings.wait = false;
        settings.tolerance = line_.tolerance;
        turnBeam(*link_, devices_.clock, heading, settings, {});
        pointing_ = heading;
        lastTurn_ = now;
        turned_ = true;
        return "the beam turned to " + oneDecimalText(heading) + " degrees";
    }

    /// A turn sent is stopped, and where the beam stopped said.
    void stop() {
        if (!link_ || !turned_) return;
        try {
            link_->limitNextReply(2);
            stopRotator(*link_);
            link_->limitNextReply(2);
            printLine(devices_.console, "Stopped by a signal: the beam points at " +
                                            oneDecimalText(headingToTenth(headingOfAzimuth(beamAzimuth(*link_)))) +
                                            " degrees.");
        } catch (const FatalError&) {
            // The daemon may be what failed; the program ends all the same.
        }
    }

private:
    const CommandDevices& devices_;
    const CommandLine& line_;
    std::unique_ptr<RotatorLink> link_;
    std::optional<double> pointing_;
    double lastTurn_ = 0;
    bool turned_ = false;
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
    const ReportLayout<SpotRow> layout = spotLayout(line.longPath, line.kilometres);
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
    SpotFeed feed(devices, line, address, login);
    const double start = devices.clock.seconds();
    const auto secondsLeft = [&] {
        return line.forSeconds > 0 ? line.forSeconds - (devices.clock.seconds() - start) : 1e9;
    };
    long shown = 0;
    std::string text;
    try {
        while ((line.count == 0 || shown < line.count) && feed.nextLine(text, secondsLeft)) {
            const std::optional<Spot> spot = parseSpotLine(text);
            if (!spot) {
                if (line.verbose && !text.empty()) devices.note("not a spot: " + wireText(text.substr(0, 60)));
                continue;
            }
            const Band* band = bandOf(spot->kilohertz);
            if (!line.bands.empty() &&
                (band == nullptr || std::find(line.bands.begin(), line.bands.end(), band->name) == line.bands.end())) {
                continue;
            }
            if (!line.dxPrefix.empty() &&
                !sameIgnoringCase(std::string_view(spot->call).substr(0, line.dxPrefix.size()), line.dxPrefix))
                continue;
            const CallEntity found = entityOfCall(file, spot->call);
            if (!line.continent.empty() && (found.entity == nullptr || found.facts.continent != line.continent))
                continue;
            if (!line.spotterContinent.empty()) {
                const CallEntity spotter = entityOfCall(file, spot->spotter.substr(0, spot->spotter.find('-')));
                if (spotter.entity == nullptr || spotter.facts.continent != line.spotterContinent) continue;
            }
            SpotRow row{spot->minuteOfDay,
                        spot->kilohertz,
                        band ? band->name : "",
                        spot->call,
                        found.matched,
                        "",
                        "",
                        false,
                        {},
                        {},
                        "",
                        spot->spotter,
                        spot->spotterLocator,
                        spot->comment,
                        ""};
            std::string note;
            if (log) {
                // Only what the log lacks: a new one, or a new band.
                if (found.entity == nullptr) continue;
                const std::string_view newness =
                    newnessOf(log->entities[static_cast<std::size_t>(found.entity - file.entities.data())],
                              band ? band->name : "", line.needed);
                if (newness.empty()) continue;
                note = newness;
            }
            if (found.entity != nullptr) {
                row.entity = found.entity->name;
                row.primaryPrefix = found.entity->primaryPrefix;
                row.continent = found.facts.continent;
                row.located = true;
                row.position = {found.facts.latitude, found.facts.longitude};
                row.path = greatCirclePath(from, row.position);
                row.sun = sunAt(devices, *spot, row.position);
                const std::string turned = turner.follow(shownHeading(row.path.headingDeg, line.longPath));
                if (!turned.empty()) note += (note.empty() ? "" : "; ") + turned;
                row.note = note;
            }
            if (line.csv) {
                csv.writeRow(console, row);
            } else {
                writeSpotRow(console, layout, row);
            }
            flushConsole(console);  // each spot as it arrives
            ++shown;
        }
    } catch (const FatalError&) {
        // Ctrl-C, or a reader that quit (SIGPIPE): a turn sent is stopped, then
        // the program ends by the signal, as a filter does.
        if (notedEndingSignal() == 0) throw;
        const int signal = notedEndingSignal();
        try {
            flushConsole(console);
            turner.stop();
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
