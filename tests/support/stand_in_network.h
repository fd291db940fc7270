#pragma once
// A network for the tests, on a stand-in clock: each connection made plays a
// script of the test's (what the peer sends, and when, by the clock; when it
// closes), and a connect may be refused. Waits take no time: they move the
// clock on to the next thing that happens, or to the deadline.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/tcp_connection.h"
#include "stand_in_clock.h"

namespace beamheading::testing {

/// What the peer of one connection does: sends bytes at a moment (seconds
/// from the connection's start), then closes at the end of the script, or
/// stays silent when `closes` is false.
struct PeerScript {
    struct Send {
        double after;
        std::string bytes;
    };
    std::vector<Send> sends;
    bool closes = true;
    double closesAfter = 0;  // from the start, once every send is out
};

class StandInNetwork final : public Network {
public:
    explicit StandInNetwork(StandInClock& clock) : clock_(clock) {}

    /// The next connect is refused (nullopt) or plays the script.
    void add(std::optional<PeerScript> script) { scripts_.push_back(std::move(script)); }

    std::unique_ptr<Connection> connect(const HostPort&, const std::string& name, double,
                                        std::string_view service) override {
        attempts.push_back(clock_.seconds());
        if (scripts_.empty() || !scripts_.front()) {
            if (!scripts_.empty()) scripts_.pop_front();
            throw FatalError("no " + std::string(service) + " answers at " + name + " (Connection refused)");
        }
        PeerScript script = std::move(*scripts_.front());
        scripts_.pop_front();
        sent.emplace_back();
        return std::make_unique<ScriptedConnection>(clock_, std::move(script), name, sent.back());
    }

    Clock& clock() override { return clock_; }

    std::vector<double> attempts;  // the clock at each connect tried
    std::deque<std::string> sent;  // what the program sent on each connection

private:
    class ScriptedConnection final : public Connection {
    public:
        ScriptedConnection(StandInClock& clock, PeerScript script, std::string name, std::string& sent)
            : clock_(clock), script_(std::move(script)), name_(std::move(name)), sent_(sent), start_(clock.seconds()) {}

        void sendAll(std::string_view bytes, double) override { sent_ += bytes; }

        long receiveSome(std::string& into, double deadline) override {
            if (next_ < script_.sends.size()) {
                const PeerScript::Send& send = script_.sends[next_];
                const double at = start_ + send.after;
                if (at > deadline) return waitTo(deadline);
                waitTo(at);
                into += send.bytes;
                ++next_;
                return static_cast<long>(send.bytes.size());
            }
            if (!script_.closes) return waitTo(deadline);
            const double at = start_ + script_.closesAfter;
            if (at > deadline) return waitTo(deadline);
            waitTo(at);
            return 0;
        }

        const std::string& name() const override { return name_; }

    private:
        long waitTo(double moment) {
            if (moment > clock_.seconds()) clock_.sleep(moment - clock_.seconds());
            return -1;
        }

        StandInClock& clock_;
        PeerScript script_;
        std::string name_;
        std::string& sent_;
        double start_;
        std::size_t next_ = 0;
    };

    StandInClock& clock_;
    std::deque<std::optional<PeerScript>> scripts_;
};

}  // namespace beamheading::testing
