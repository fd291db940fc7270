#include "desk_loop.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>

#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"
#include "beam/beam_values.h"
#include "beam/locator.h"
#include "cluster/solar_line.h"
#include "cluster/split_text.h"
#include "country/named_places.h"
#include "daemon_thread.h"
#include "desk_page.h"
#include "desk_server.h"
#include "desk_state.h"
#include "line_mailbox.h"
#include "logbook/qso_logging.h"
#include "map/beam_map.h"
#include "map/projection.h"
#include "numbers/number_text.h"
#include "radio/rigctld_client.h"
#include "reports/sun_text.h"
#include "rotator/rotctld_client.h"
#include "rotator/turning.h"
#include "sun/calendar.h"

namespace beamheading {

namespace {

namespace asio = boost::asio;

constexpr int MAP_SIZE = 1000;
// Shown 350 pixels wide, a name of the phone's map is the page's 15 pixels.
constexpr double PHONE_NAME_SCALE = 4;
constexpr std::size_t MOST_ANSWERS = 8;  // the places the box lists for one word
constexpr double REPLY_SECONDS = 2;      // a daemon's reply holds the desk this long at most
constexpr double TURNING_POLL = 1;       // the rotator read so often while it turns
constexpr double RESTING_POLL = 10;      // and at rest; the radio likewise; a daemon gone tried so often

// A fault's message as the page shows it: one line (the terminal's breaks
// joined), at most 200 bytes.
std::string oneLine(std::string text) {
    for (char& c : text) c = c == '\n' ? ' ' : c;
    return text.substr(0, 200);
}

std::chrono::steady_clock::duration secondsOf(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// What a daemon's work says when the change is not for now (the radio
// transmits), the daemon well.
struct Refused {
    std::string why;
};

// A daemon as the desk speaks to it: a thread of its own, the link (touched
// only on that thread), the timer of its next reading on the loop.
struct Daemon {
    Daemon(std::string named, asio::io_context& loop, std::function<std::unique_ptr<DaemonLink>()> connecting)
        : name(std::move(named)), connect(std::move(connecting)), timer(loop) {}
    std::string name;  // "rotator", "radio"
    std::function<std::unique_ptr<DaemonLink>()> connect;
    std::unique_ptr<DaemonLink> link;
    asio::steady_timer timer;
    // On the thread: the link, made if there is none (not read yet, or gone
    // since), its next reply bounded.
    DaemonLink& ready() {
        if (!link) link = connect();
        link->limitNextReply(REPLY_SECONDS);
        return *link;
    }
    bool polling = false;  // a reading sent to the thread, not yet back
    DaemonThread thread;   // last: it ends before the link goes
};

// The desk's one loop: the server, the state, the daemons' readings, the
// minute; spot lines come from the feed's thread, posted into it.
class Desk {
public:
    Desk(const DeskDevices& devices, DeskSetup setup)
        : devices_(devices),
          setup_(std::move(setup)),
          from_(setup_.station.position),
          chart_(chartOfSize(MAP_SIZE, setup_.radiusMiles.value_or(HALF_CIRCUMFERENCE_MILES))),
          hearing_(setup_.filters, setup_.country, setup_.log ? &*setup_.log : nullptr, setup_.station.position,
                   devices.clock, setup_.areas ? &*setup_.areas : nullptr),
          minuteTimer_(loop_),
          signalTimer_(loop_) {
        state_.call = setup_.station.callSign;
        state_.locator = locatorOf(setup_.station.position);
        state_.latitude = setup_.station.position.latitude;
        state_.westLongitude = setup_.station.position.longitude;
        state_.mapSize = MAP_SIZE;
        state_.mapCentre = chart_.centreX;
        state_.mapRadius = chart_.radius;
        state_.beamwidth = setup_.beamwidth;
        state_.kilometres = setup_.kilometres;
        state_.log = setup_.log.has_value();
        if (devices.files != nullptr) state_.logFile = setup_.logFile;
        if (setup_.feed) state_.cluster.address = setup_.feed->address == "-" ? "standard input" : setup_.feed->address;
        state_.rotator.address = setup_.rotatorAddress;
        state_.radio.address = setup_.rigAddress;
        mailbox_->open(
            loop_, [this](const std::string& text) { heard(text); },
            [this](const std::string& why) {
                fault_ = why;
                server_->close();
                loop_.stop();
            });
    }
    ~Desk() { mailbox_->close(); }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    void run() {
        boost::system::error_code bad;
        const asio::ip::address address = asio::ip::make_address(setup_.listenHost, bad);
        if (bad) throw FatalError("the desk listens on an address, not a name: " + setup_.listenHost);
        server_.emplace(loop_, asio::ip::tcp::endpoint(address, static_cast<unsigned short>(setup_.listenPort)),
                        setup_.token, requests());
        const bool loopback = address.is_loopback();
        const std::string shown = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
        // Listening everywhere, the address is whichever of this machine's the
        // browser reaches it by.
        const std::string host = address.is_unspecified() ? "ADDRESS" : shown;
        printLine(devices_.console, "The desk is at http://" + host + ":" + std::to_string(server_->port()) + "/" +
                                        (loopback ? "" : "#token=" + setup_.token) +
                                        (address.is_unspecified() ? " (ADDRESS: this machine's)" : ""));
        flushConsole(devices_.console);

        clearNotedEndingSignal();
        const EndingSignalsCaught caught(noteEndingSignal);
        try {
            newMinute();
            pollRotator();
            pollRig();
            watchSignals();
            startFeed();
            runLoop();
        } catch (...) {
            stopTurnInFlight();
            throw;
        }
        stopTurnInFlight();
        if (endSignal_ != 0) endBySignal(endSignal_);
        if (fault_) throw FatalError(*fault_);
    }

private:
    DeskRequests requests() {
        DeskRequests asks;
        asks.page = [this](bool loopback) { return deskPage(loopback ? setup_.token : "", MAP_SIZE); };
        asks.script = [] { return std::string(deskScript()); };
        asks.style = [] { return std::string(deskStyle()); };
        asks.map = [this](bool largeNames) { return largeNames ? phoneMap_ : map_; };
        asks.state = [this] {
            if (!stateText_) {
                stateText_ = std::make_shared<const std::string>(
                    stateJson(state_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            }
            return stateText_;
        };
        asks.lookup = [this](std::string_view query) { return lookup(query); };
        asks.turn = [this](const nlohmann::json& body, DeskRequests::Done done) { turn(body, std::move(done)); };
        asks.tune = [this](const nlohmann::json& body, DeskRequests::Done done) { tune(body, std::move(done)); };
        asks.stop = [this](DeskRequests::Done done) { stop(std::move(done)); };
        if (devices_.files != nullptr) {
            asks.log = [this](const nlohmann::json& body, DeskRequests::Answer answer) {
                logQso(body, std::move(answer));
            };
        }
        asks.note = devices_.note;
        return asks;
    }

    const CallAreas* areas() const { return setup_.areas ? &*setup_.areas : nullptr; }
    long today() const { return dayNumberOf(devices_.clock.utcSeconds()); }

    // A place as the desk shows it, from its position.
    DeskPlace placeAt(std::string name, std::string prefix, GeoPosition position) const {
        DeskPlace place;
        place.name = std::move(name);
        place.prefix = std::move(prefix);
        place.located = true;
        const GreatCirclePath path = greatCirclePath(from_, position);
        place.heading = shownHeading(path.headingDeg, false);
        place.longHeading = shownHeading(path.headingDeg, true);
        place.distanceMiles = path.distanceMiles;
        place.longDistanceMiles = longPathMiles(path.distanceMiles);
        place.distanceKm = place.distanceMiles * KILOMETRES_PER_MILE;
        place.longDistanceKm = place.longDistanceMiles * KILOMETRES_PER_MILE;
        const ChartPoint point = chartPointOf(chart_, path);
        place.onMap = onChart(chart_, path.distanceMiles);
        place.mapX = point.x;
        place.mapY = point.y;
        const std::int64_t now = devices_.clock.utcSeconds();
        place.sunThere = sunAt(now, position);
        place.sunHere = sunAt(now, setup_.station.position);
        return place;
    }

    // The box's answer: the places the word names (a few of them, each
    // with its beam), the first one's fields at the top; or why none.
    std::string lookup(std::string_view query) const {
        const PlacesNamed named = placesNamed(query, &setup_.cities, &setup_.country, MOST_ANSWERS, areas(), today());
        nlohmann::json answer;
        if (named.places.empty()) {
            DeskPlace place;
            place.name = std::string(trimBlanks(query));
            place.sunHere = sunAt(devices_.clock.utcSeconds(), setup_.station.position);
            answer = placeJson(place);
            answer["why"] = named.why;
        } else {
            nlohmann::json places = nlohmann::json::array();
            for (const NamedPlace& found : named.places) {
                nlohmann::json one = placeJson(placeAt(found.name, found.prefix, found.position));
                one["title"] = placeTitle(found, query);
                places.push_back(std::move(one));
            }
            answer = places[0];
            answer["places"] = std::move(places);
        }
        answer["count"] = named.count;
        return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    // A change's fields, each checked for its type and range before use:
    // what is wrong names the field.
    static std::optional<std::string> wrongField(const nlohmann::json& body, std::string_view name,
                                                 nlohmann::json::value_t type, std::string_view what) {
        const auto found = body.find(name);
        if (found == body.end()) return std::nullopt;
        const bool number = type == nlohmann::json::value_t::number_float;
        if (number ? found->is_number() : found->type() == type) return std::nullopt;
        return "\"" + std::string(name) + "\" is " + std::string(what);
    }

    void turn(const nlohmann::json& body, DeskRequests::Done done) {
        using Type = nlohmann::json::value_t;
        for (const auto& [name, type, what] : {std::tuple{"heading", Type::number_float, "a number of degrees"},
                                               std::tuple{"call", Type::string, "a call sign as a text"},
                                               std::tuple{"long_path", Type::boolean, "true or false"}}) {
            if (const auto wrong = wrongField(body, name, type, what)) return done(*wrong);
        }
        double heading = 0;
        if (body.contains("heading")) {
            heading = body["heading"].get<double>();
            if (!(heading >= 0 && heading <= 360)) return done("\"heading\" is 0 to 360 degrees");
        } else if (body.contains("call")) {
            // A call, or any place the box takes, when it names one alone.
            const PlacesNamed named =
                placesNamed(body["call"].get<std::string>(), &setup_.cities, &setup_.country, 1, areas(), today());
            if (named.count == 0) return done(named.why.substr(0, 200));
            if (named.count > 1) return done("that names " + std::to_string(named.count) + " places: give one");
            const GreatCirclePath path = greatCirclePath(from_, named.places[0].position);
            const bool longPath = body.contains("long_path") && body["long_path"].get<bool>();
            heading = shownHeading(path.headingDeg, longPath);
        } else {
            return done("give {\"heading\": DEGREES} or {\"call\": CALL, \"long_path\": false}");
        }
        heading = std::fmod(heading, 360.0);
        turnMayRun_ = true;
        ask(rotator_, std::move(done), [this, heading](DaemonLink& link) {
            TurnSettings settings;
            settings.wait = false;
            turnBeam(link, devices_.clock, heading, settings, {});
            return [this, heading] {
                changeState().rotator.turning = true;
                state_.rotator.target = heading;
                lastSeen_.reset();
                server_->broadcast(rotatorEvent(state_));
                schedule(rotator_.timer, TURNING_POLL, [this] { pollRotator(); });
            };
        });
    }

    void tune(const nlohmann::json& body, DeskRequests::Done done) {
        using Type = nlohmann::json::value_t;
        if (!body.contains("khz")) return done("give {\"khz\": 14025.0, \"mode\": \"CW\"}");
        for (const auto& [name, type, what] : {std::tuple{"khz", Type::number_float, "a number of kHz"},
                                               std::tuple{"mode", Type::string, "a mode's name as a text"}}) {
            if (const auto wrong = wrongField(body, name, type, what)) return done(*wrong);
        }
        const double khz = body["khz"].get<double>();
        if (!(khz >= 100 && khz <= 10'000'000)) return done("\"khz\" is 100 to 10,000,000");
        // Where the DX listens: a split to transmit on; none (or null) turns split off.
        std::optional<double> split;
        if (body.contains("split_khz") && !body["split_khz"].is_null()) {
            if (const auto wrong = wrongField(body, "split_khz", Type::number_float, "a number of kHz or null"))
                return done(*wrong);
            split = body["split_khz"].get<double>();
            if (!(*split >= 100 && *split <= 10'000'000)) return done("\"split_khz\" is 100 to 10,000,000");
        }
        std::optional<std::string> asked;
        if (body.contains("mode")) asked = body["mode"].get<std::string>();
        const std::optional<std::string> mode = rigModeFor(asked, khz);
        if (!mode) return done("\"mode\" is no mode Hamlib knows");
        ask(rig_, std::move(done), [this, khz, mode = *mode, split](DaemonLink& link) {
            if (isTransmitting(link)) throw Refused{"the radio transmits: tune once it is done"};
            link.limitNextReply(REPLY_SECONDS);
            setFrequency(link, khz);
            link.limitNextReply(REPLY_SECONDS);
            setMode(link, mode);
            try {
                link.limitNextReply(REPLY_SECONDS);
                setSplit(link, split);
            } catch (const FatalError& fault) {
                // A rig without split is tuned all the same; asked for one, it says so.
                if (split)
                    throw Refused{"tuned, but the rig refused split: " + std::string(fault.what()).substr(0, 160)};
            }
            return [this] { readNow(rig_.timer, [this] { pollRig(); }); };
        });
    }

    // A QSO from the page's form, each field checked; written by the log's
    // own thread (a log on a slow disk never holds the loop), then the
    // spots' marks moved at once.
    void logQso(const nlohmann::json& body, DeskRequests::Answer answer) {
        const auto wrong = [&](const std::string& why) {
            answer(400, nlohmann::json{{"wrong", why}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        };
        using Type = nlohmann::json::value_t;
        if (!body.contains("call")) return wrong("give {\"call\": CALL, \"khz\": 14025.0, \"mode\": \"CW\"}");
        for (const auto& [name, type, what] :
             {std::tuple{"call", Type::string, "a call sign as a text"},
              std::tuple{"khz", Type::number_float, "a number of kHz"},
              std::tuple{"band", Type::string, "a band (20m)"},
              std::tuple{"mode", Type::string, "a mode as ADIF names it"},
              std::tuple{"sent", Type::string, "a report as a text"},
              std::tuple{"rcvd", Type::string, "a report as a text"}, std::tuple{"comment", Type::string, "a text"},
              std::tuple{"time", Type::string, "HH:MM, UTC"}, std::tuple{"dupe_ok", Type::boolean, "true or false"}}) {
            if (const auto bad = wrongField(body, name, type, what)) return wrong(*bad);
        }
        QsoAsked asked;
        asked.call = upperAsciiText(trimBlanks(body["call"].get<std::string>()));
        if (!isCallSign(asked.call)) return wrong("\"call\" is no call sign: letters, digits and '/' only");
        if (body.contains("khz")) {
            const double khz = body["khz"].get<double>();
            if (!(khz >= 100 && khz <= 10'000'000)) return wrong("\"khz\" is 100 to 10,000,000");
            asked.kilohertz = khz;
        } else if (body.contains("band")) {
            const Band* band = bandNamed(trimBlanks(body["band"].get<std::string>()));
            if (band == nullptr) return wrong("\"band\" is a band from 160m to 70cm");
            asked.band = band->name;
        } else {
            return wrong("give \"khz\" or \"band\"");
        }
        const std::optional<AdifMode> mode =
            adifModeNamed(body.contains("mode") ? body["mode"].get<std::string>() : std::string());
        if (!mode) return wrong("\"mode\" is no mode ADIF names (CW, SSB, FT8, FT4...)");
        asked.mode = *mode;
        for (const auto& [name, into] : {std::pair{"sent", &asked.sent}, std::pair{"rcvd", &asked.received}}) {
            if (!body.contains(name)) continue;
            std::optional<std::string> report = qsoReport(body[name].get<std::string>());
            if (!report) return wrong("\"" + std::string(name) + "\" is a report of up to 10 characters");
            *into = std::move(*report);
        }
        if (body.contains("comment")) {
            asked.comment = std::string(trimBlanks(body["comment"].get<std::string>()));
            if (asked.comment.size() > 200) return wrong("\"comment\" is 200 bytes at most");
            if (const auto bad = wrongQsoText("\"comment\"", asked.comment)) return wrong(*bad);
        }
        const std::int64_t now = devices_.clock.utcSeconds();
        asked.moment = now;
        if (body.contains("time")) {
            // HH:MM today (UTC); a time ahead of now by more than a minute is yesterday's.
            const std::string time = body["time"].get<std::string>();
            int hours = -1, minutes = -1;
            if (time.size() != 5 || time[2] != ':' ||
                std::from_chars(time.data(), time.data() + 2, hours).ptr != time.data() + 2 ||
                std::from_chars(time.data() + 3, time.data() + 5, minutes).ptr != time.data() + 5 || hours > 23 ||
                minutes > 59 || hours < 0 || minutes < 0) {
                return wrong("\"time\" is HH:MM, UTC");
            }
            asked.moment = midnightOf(now) + hours * 3600 + minutes * 60;
            if (asked.moment > now + 60) asked.moment -= 86400;
        }
        const bool dupeOk = body.contains("dupe_ok") && body["dupe_ok"].get<bool>();
        const QsoFacts facts{setup_.country, areas(), &setup_.dxccNumbers, setup_.station.callSign,
                             locatorOf(setup_.station.position)};
        NewQso qso = newQsoOf(asked, facts);
        // The answer holds the client's session: it goes back to the loop
        // with the outcome, so that the session is never let go on this thread.
        const bool sent = logWriter_.send([this, qso, dupeOk, now, answer]() mutable {
            int status = 200;
            nlohmann::json said;
            try {
                const std::unique_ptr<WritableFile> file = devices_.files->openForAppending(setup_.logFile);
                const Logging logged = appendQso(*file, setup_.logFile, qso, setup_.programVersion, now, dupeOk);
                if (logged.written) {
                    said = {{"logged", qso.call}, {"record", logged.record}, {"file", setup_.logFile}};
                    if (logged.endedARecord) said["said"] = "the log's last record had no <EOR>: it is kept, and ended";
                } else {
                    status = 409;
                    said = {{"dupe", logged.dupe}};
                }
            } catch (const std::exception& fault) {
                status = 503;
                said = {{"wrong", oneLine(fault.what())}};
            }
            asio::post(loop_, [this, status, said, qso, answer = std::move(answer)] {
                if (status == 200) markLogged(qso);
                answer(status, said.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            });
        });
        if (!sent) answer(503, R"({"wrong":"the log is busy: try again"})");
    }

    // A QSO in the log: its entity worked on its band and in its mode, and
    // every spot of that entity marked again.
    void markLogged(const NewQso& qso) {
        if (!setup_.log) setup_.log = emptyLogOf(setup_.country);
        if (!qso.entity) return;
        countQso(setup_.log->entities[*qso.entity], logBandIndex(qso.band), adifModeGroup(qso.mode.mode), false);
        ++setup_.log->qsos;
        DeskState& state = changeState();
        state.log = true;
        for (DeskSpot& spot : state.spots) {
            if (spot.entity < 0) continue;
            const std::optional<ModeGroup> group =
                spot.modeGroup < 0 ? std::nullopt : std::optional(static_cast<ModeGroup>(spot.modeGroup));
            spot.status = std::string(spotStatusOf(setup_.log->entities[static_cast<std::size_t>(spot.entity)],
                                                   spot.band, setup_.filters.needed, group));
        }
        server_->broadcast(stateEvent(state_));
    }

    // Sent ahead of anything the rotator's thread has waiting.
    void stop(DeskRequests::Done done) {
        rotator_.polling = false;  // a reading that was waiting is dropped with the rest
        ask(
            rotator_, std::move(done),
            [this](DaemonLink& link) {
                stopRotator(link);
                return [this] {
                    turnMayRun_ = false;
                    readNow(rotator_.timer, [this] { pollRotator(); });
                };
            },
            true);
    }

    // A change sent to a daemon's thread, `work` done there; what it hands
    // back is done on the loop when it has gone well, and `done` answers
    // either way. `first`: ahead of what waits (a Stop).
    template <typename Work>
    void ask(Daemon& daemon, DeskRequests::Done done, Work work, bool first = false) {
        auto job = [this, &daemon, work, done]() mutable {
            std::string wrong;
            std::function<void()> then;
            try {
                then = work(daemon.ready());
            } catch (const Refused& refused) {
                wrong = refused.why;  // the link stands
            } catch (const std::exception& fault) {
                daemon.link.reset();  // made again at the next reading
                wrong = oneLine(fault.what());
            }
            asio::post(loop_, [wrong, then, done = std::move(done)] {
                if (wrong.empty()) then();
                done(wrong);
            });
        };
        if (first) {
            daemon.thread.sendFirst(std::move(job));
        } else if (!daemon.thread.send(std::move(job))) {
            done("the " + daemon.name + " is busy: try again");
        }
    }

    // At once: the timer's wait given up and the work posted, rather than a
    // timer of no time (which libfaketime, moving the tests' clock to the
    // past, turns into one far in the future).
    template <typename Work>
    void readNow(asio::steady_timer& timer, Work work) {
        timer.cancel();
        asio::post(loop_, work);
    }

    template <typename Work>
    void schedule(asio::steady_timer& timer, double seconds, Work work) {
        timer.expires_after(secondsOf(seconds));
        timer.async_wait([work](boost::system::error_code error) {
            if (!error) work();
        });
    }

    // A daemon's reading, made on its thread and handed to the loop.
    struct Reading {
        bool online = false;
        std::string why;
        double heading = 0;  // the rotator's
        RigReading rig{};    // the radio's
    };

    // A daemon read on its thread, the view changed on the loop by `take`.
    // One reading at a time: a daemon that hangs gets no pile of them.
    template <typename Read, typename Take>
    void poll(Daemon& daemon, Read read, Take take) {
        if (daemon.polling) return;
        daemon.polling = daemon.thread.send([this, &daemon, read, take] {
            Reading reading;
            try {
                read(daemon.ready(), reading);
                reading.online = true;
            } catch (const std::exception& fault) {
                daemon.link.reset();
                reading.why = oneLine(fault.what());
            }
            asio::post(loop_, [&daemon, reading, take] {
                daemon.polling = false;
                take(reading);
            });
        });
        if (!daemon.polling)
            schedule(daemon.timer, TURNING_POLL, [this, &daemon, read, take] { poll(daemon, read, take); });
    }

    void pollRotator() {
        poll(
            rotator_, [](DaemonLink& link, Reading& reading) { reading.heading = headingOfAzimuth(beamAzimuth(link)); },
            [this](const Reading& reading) { rotatorRead(reading); });
    }

    void pollRig() {
        poll(
            rig_, [](DaemonLink& link, Reading& reading) { reading.rig = readRig(link); },
            [this](const Reading& reading) { rigRead(reading); });
    }

    void rotatorRead(const Reading& reading) {
        RotatorView view = state_.rotator;
        view.online = reading.online;
        view.why = reading.why;
        if (reading.online) {
            view.heading = reading.heading;
            if (view.turning) {
                const bool still = lastSeen_ && std::fabs(std::remainder(view.heading - *lastSeen_, 360.0)) <= 0.05;
                if (still) {
                    view.turning = false;
                    view.target.reset();
                    turnMayRun_ = false;
                }
            }
            lastSeen_ = view.heading;
        } else {
            view.turning = false;
        }
        const RotatorView& before = state_.rotator;
        const bool shown =
            before.online != view.online || before.heading != view.heading || before.turning != view.turning;
        if (view != before) changeState().rotator = std::move(view);
        if (shown) server_->broadcast(rotatorEvent(state_));
        const RotatorView& now = state_.rotator;
        schedule(rotator_.timer, now.online && now.turning ? TURNING_POLL : RESTING_POLL, [this] { pollRotator(); });
    }

    void rigRead(const Reading& reading) {
        RadioView view = state_.radio;
        view.online = reading.online;
        view.why = reading.why;
        if (reading.online) {
            view.kilohertz = reading.rig.kilohertz;
            view.mode = reading.rig.mode;
            const Band* band = bandOf(reading.rig.kilohertz);
            view.band = band ? std::string(band->name) : "";
        }
        const RadioView& before = state_.radio;
        const bool shown =
            before.online != view.online || before.kilohertz != view.kilohertz || before.mode != view.mode;
        if (view != before) changeState().radio = std::move(view);
        if (shown) server_->broadcast(radioEvent(state_));
        schedule(rig_.timer, RESTING_POLL, [this] { pollRig(); });
    }

    // Each minute: the clock, the station's sun, the map with the grey line now.
    void newMinute() {
        const std::int64_t now = devices_.clock.utcSeconds();
        const std::int64_t minute = now - now % 60;
        const std::string utc =
            dateText(minute) + " " + timeOfDayText(static_cast<double>(minute - midnightOf(minute)) / 60);
        changeState().utc = utc;
        state_.stationSun = sunAt(now, setup_.station.position);
        const SolarDay day(midnightOf(now));
        const SunText sun = sunTextOf(day, setup_.station.position);
        state_.sunTimes =
            sun.allDay.empty() ? "sunrise " + sun.sunrise + ", sunset " + sun.sunset + " UTC" : sun.allDay;
        MapSettings settings;
        settings.size = MAP_SIZE;
        if (setup_.radiusMiles) {
            settings.radiusMiles = *setup_.radiusMiles;
            settings.radiusText = setup_.radiusText;
            settings.ringKilometres = setup_.radiusText.ends_with(" km");
        }
        settings.sunMoment = static_cast<double>(minute);
        settings.sunMomentText = utc + " UTC";
        map_ = std::make_shared<const std::string>(
            drawBeamMap(settings, setup_.station, setup_.cities, setup_.land ? &*setup_.land : nullptr));
        // For a phone: the same chart, its names as large as the page's text
        // once the map is shrunk to a phone's width (and so fewer of them).
        settings.nameScale = PHONE_NAME_SCALE;
        phoneMap_ = std::make_shared<const std::string>(
            drawBeamMap(settings, setup_.station, setup_.cities, setup_.land ? &*setup_.land : nullptr));
        if (server_) {
            server_->broadcast(minuteEvent(state_));
            checkQuiet();
        }
        minuteTimer_.expires_after(std::chrono::seconds(60 - now % 60));
        minuteTimer_.async_wait([this](boost::system::error_code error) {
            if (!error) newMinute();
        });
    }

    // Ctrl-C, SIGTERM, SIGHUP: a turn in progress stopped, the socket closed,
    // then the program ends by the signal as the other commands do.
    void watchSignals() {
        signalTimer_.expires_after(std::chrono::milliseconds(100));
        signalTimer_.async_wait([this](boost::system::error_code error) {
            if (error) return;
            const int signal = notedEndingSignal();
            if (signal == 0 && !(setup_.forSeconds > 0 && devices_.clock.seconds() - started_ >= setup_.forSeconds)) {
                watchSignals();
                return;
            }
            endSignal_ = signal;
            server_->close();
            loop_.stop();
        });
    }

    // The loop, run until the desk ends: a fault in one handler is said and
    // the desk goes on.
    void runLoop() {
        for (;;) {
            try {
                loop_.run();
                return;
            } catch (const std::exception& fault) {
                devices_.note(std::string("internal error: ") + fault.what() + "; the desk goes on");
            }
        }
    }

    // However the desk ends, a turn that may still be under way is stopped
    // first, after whatever the rotator's thread is doing; Ctrl-C says so.
    void stopTurnInFlight() {
        if (!turnMayRun_) return rotator_.thread.finishWith({});
        bool stopped = false;
        rotator_.thread.finishWith([this, &stopped] {
            try {
                stopRotator(rotator_.ready());
                stopped = true;
            } catch (const std::exception&) {
                // The daemon may be what failed; the desk ends all the same.
            }
        });
        if (stopped && endSignal_ != 0) {
            try {
                printLine(devices_.console, "Stopped by a signal: the turn to " +
                                                oneDecimalText(state_.rotator.target.value_or(0)) +
                                                " degrees was stopped.");
                flushConsole(devices_.console);
            } catch (const FatalError&) {
                // The screen may be gone.
            }
        }
    }

    // The feed's thread only reads; each line is handled in the loop.
    void startFeed() {
        if (!setup_.feed) return;
        auto feed = std::make_shared<SpotFeed>(devices_.network, *setup_.feed, devices_.note);
        // Where the feed stands, told to the loop as it changes.
        feed->onStatus([this, mailbox = mailbox_](const FeedStatus& status) {
            mailbox->post([this, status] { feedStood(status); });
        });
        std::thread([this, feed, mailbox = mailbox_, &clock = devices_.clock] {
            keepEndingSignalsFromThisThread();
            std::string text;
            try {
                for (FeedEvent event; (event = feed->next(text, INFINITY, clock.seconds() + 1)) != FeedEvent::End;) {
                    if (event == FeedEvent::Line && !text.empty() && !mailbox->put(text)) return;
                    text.clear();
                }
                mailbox->post([this] { feedEnded(); });
            } catch (const FatalError& fault) {
                // A wait a signal ended is the signal's: the loop ends by it.
                if (notedEndingSignal() == 0) mailbox->fail(fault.what());
            }
        }).detach();
    }

    std::string minuteText() const {
        const std::int64_t now = devices_.clock.utcSeconds();
        return timeOfDayText(static_cast<double>(now - midnightOf(now)) / 60);
    }

    void feedStood(const FeedStatus& status) {
        ClusterView& view = changeState().cluster;
        using Kind = FeedStatus::Kind;
        view.state = status.kind == Kind::Connecting     ? "connecting"
                     : status.kind == Kind::Connected    ? "connected"
                     : status.kind == Kind::Reconnecting ? "reconnecting"
                                                         : "reading";
        view.since = minuteText();
        view.why = printableText(status.why);
        view.retrySeconds = status.retrySeconds;
        view.quiet = false;
        lastLineAt_ = devices_.clock.utcSeconds();
        server_->broadcast(clusterEvent(state_));
    }

    void feedEnded() {
        changeState().cluster.state = "ended";
        state_.cluster.since = minuteText();
        state_.cluster.quiet = false;
        server_->broadcast(clusterEvent(state_));
    }

    // Each minute: a node connected but silent so long is said to be quiet.
    void checkQuiet() {
        ClusterView& view = changeState().cluster;
        const bool quiet = view.state == "connected" && devices_.clock.utcSeconds() - lastLineAt_ >= QUIET_MINUTES * 60;
        if (quiet == view.quiet) return;
        view.quiet = quiet;
        server_->broadcast(clusterEvent(state_));
    }

    void heard(const std::string& text) {
        lastLineAt_ = devices_.clock.utcSeconds();
        changeState().cluster.lastLine = minuteText();
        if (state_.cluster.quiet) {
            state_.cluster.quiet = false;
            server_->broadcast(clusterEvent(state_));
        }
        if (const std::optional<SolarFigures> solar = parseSolarLine(text)) {
            changeState().solar =
                SolarView{solar->source, solarText(*solar), solar->flux, solar->aIndex, solar->kIndex};
            server_->broadcast(solarEvent(state_));
            return;
        }
        const std::optional<HeardSpot> heard = hearing_.hear(text);
        if (!heard) return;
        DeskSpot spot;
        spot.time = timeOfDayText(heard->spot.minuteOfDay);
        spot.kilohertz = heard->spot.kilohertz;
        spot.band = heard->band ? std::string(heard->band->name) : "";
        spot.mode = std::string(heard->mode.name);
        spot.call = heard->spot.call;
        spot.spotter = printableText(heard->spot.spotter);
        spot.comment = printableText(heard->spot.comment);
        spot.splitKilohertz = splitOf(heard->spot.comment, heard->spot.kilohertz);
        spot.watched = heard->watched;
        if (heard->area != nullptr) spot.area = heard->area->name;
        spot.status = std::string(heard->status);
        spot.modeGroup = static_cast<int>(heard->mode.group);
        if (heard->found.entity != nullptr) {
            spot.entity = static_cast<int>(heard->found.entity - setup_.country.entities.data());
            spot.place = placeAt(heard->found.entity->name, heard->found.entity->primaryPrefix,
                                 {heard->found.facts.latitude, heard->found.facts.longitude});
            spot.place.sunThere = heard->sunThere;
        } else {
            spot.place.name = heard->found.matched;
        }
        spot.place.sunHere = heard->sunHere;
        server_->broadcast(addSpot(changeState(), std::move(spot)));
    }

    const DeskDevices& devices_;
    DeskSetup setup_;
    GreatCircleStation from_;
    Chart chart_;
    SpotHearing hearing_;
    // The state, and its text for /state, made when first asked after a
    // change: every change goes through changeState.
    DeskState& changeState() {
        stateText_.reset();
        return state_;
    }
    DeskState state_;
    SharedText stateText_;
    SharedText map_, phoneMap_;
    asio::io_context loop_;
    std::optional<DeskServer> server_;
    std::optional<double> lastSeen_;
    std::int64_t lastLineAt_ = 0;  // the feed's last line, or its last change of state
    bool turnMayRun_ = false;      // a turn was sent, and not yet seen at rest or stopped
    int endSignal_ = 0;
    asio::steady_timer minuteTimer_, signalTimer_;
    std::optional<std::string> fault_;
    double started_ = devices_.clock.seconds();
    std::shared_ptr<LineMailbox> mailbox_ = std::make_shared<LineMailbox>();
    DaemonThread logWriter_{4};  // the log's appends, one after another, off the loop
    // Last: their threads end first.
    Daemon rotator_{"rotator", loop_,
                    [this] { return connectToRotator(state_.rotator.address, REPLY_SECONDS, devices_.network); }};
    Daemon rig_{"radio", loop_, [this] { return connectToRig(state_.radio.address, REPLY_SECONDS, devices_.network); }};
};

}  // namespace

bool isNumericAddress(const std::string& host) {
    boost::system::error_code bad;
    asio::ip::make_address(host, bad);
    return !bad;
}

void runDesk(const DeskDevices& devices, DeskSetup setup) {
    Desk desk(devices, std::move(setup));
    desk.run();
}

}  // namespace beamheading
