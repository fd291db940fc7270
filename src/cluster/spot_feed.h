#pragma once
// Where the spots come from: a DX cluster node over telnet, or standard
// input. The node is logged in (its prompt answered with the call, then
// each of the operator's commands sent), every telnet option it offers
// refused, and a dropped connection made again, 1, 2, 4 ... 60 seconds
// later, for as long as the stream runs; only the first connection's faults
// (no such host, no login prompt, a refused login) end it. Every wait is on
// the network's one clock, so that a test drives reconnects and waits on a
// stand-in clock.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/tcp_connection.h"
#include "telnet.h"

namespace beamheading {

/// A node's port where its address gives none.
inline constexpr int CLUSTER_PORT = 7300;

struct SpotFeedSettings {
    std::string address;                // HOST[:PORT] of the node, or "-" for standard input
    std::string login;                  // the call the node's prompt is answered with
    std::vector<std::string> commands;  // sent once logged in
    double loginSeconds = 30;           // the longest wait for the login prompt
};

/// Where the feed stands, as it changes: connecting to the node (the first
/// time), connected and logged in, the connection lost and tried again in
/// `retrySeconds`, reading standard input.
struct FeedStatus {
    enum class Kind { Connecting, Connected, Reconnecting, Reading };
    Kind kind;
    std::string why;  // Reconnecting: what ended the connection
    double retrySeconds = 0;
};

/// What the feed has: a line, a quiet while (nothing for the wake's time),
/// or the end (of standard input, or of the time asked for).
enum class FeedEvent { Line, Quiet, End };

class SpotFeed {
public:
    SpotFeed(Network& network, SpotFeedSettings settings, std::function<void(const std::string&)> note);
    ~SpotFeed();
    SpotFeed(const SpotFeed&) = delete;
    SpotFeed& operator=(const SpotFeed&) = delete;

    /// The next line, without its line end, by `until` (seconds of the
    /// network's clock): Line; Quiet when `wake` is reached first; End at the
    /// end of standard input or at `until`. A first connection that fails
    /// throws FatalError; a noted ending signal throws WaitInterrupted.
    FeedEvent next(std::string& out, double until, double wake);
    /// True when a whole line has come and not been taken: the next call
    /// of next() gives it without a wait.
    bool hasWholeLine() const;

    /// Each change of where the feed stands, as it happens (on the thread
    /// that calls next()).
    void onStatus(std::function<void(const FeedStatus&)> status) { status_ = std::move(status); }

    /// Lines set aside: longer than a node's lines are.
    long droppedLines() const { return dropped_; }
    /// Connections made, the first included.
    long connections() const { return connections_; }

private:
    bool connect(double until);
    void dropped(const std::string& why, double until);
    void take(const std::string& bytes);
    bool takeLine(std::string& out);
    bool takeLast(std::string& out);

    Network& network_;
    Clock& clock_;
    SpotFeedSettings settings_;
    std::function<void(const std::string&)> note_;
    std::function<void(const FeedStatus&)> status_;
    bool readingSaid_ = false;
    std::unique_ptr<Connection> connection_;
    TelnetFilter telnet_;
    std::string pending_;
    std::size_t taken_ = 0;  // the bytes of pending_ handed out as lines already
    bool skipping_ = false;
    long dropped_ = 0;
    long connections_ = 0;
    long logins_ = 0;
    double backoff_ = 1;
    double connectedAt_ = 0;
    bool spotSeen_ = false;
    std::string lastWords_;  // the node's last line that was not a spot
};

}  // namespace beamheading
