#include "spot_feed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "base/text_columns.h"
#include "spot_line.h"
#include "standard_input.h"

namespace beamheading {

namespace {

constexpr double CONNECT_SECONDS = 10;
constexpr double SEND_SECONDS = 10;  // a node that takes nothing this long has gone
constexpr double LONGEST_BACKOFF_SECONDS = 60;
constexpr double STOOD_SECONDS = 60;    // a connection that stood this long waits 1 s again
constexpr double REFUSAL_SECONDS = 10;  // a close this soon after the login, with no spot, is a refusal
constexpr double LONGEST_WAIT_SECONDS = 60;

// Where the words a node asks for the call with end in `text`, or npos.
std::size_t loginPromptEnd(std::string_view text) {
    std::string lower;
    for (const char c : text) lower += lowerAscii(c);
    std::size_t end = std::string::npos;
    for (const std::string_view prompt : {"login:", "call:", "callsign:", "your call", "call sign:"}) {
        const std::size_t at = lower.find(prompt);
        if (at != std::string::npos && (end == std::string::npos || at + prompt.size() > end)) end = at + prompt.size();
    }
    return end;
}

}  // namespace

SpotFeed::SpotFeed(Network& network, SpotFeedSettings settings, std::function<void(const std::string&)> note)
    : network_(network), clock_(network.clock()), settings_(std::move(settings)), note_(std::move(note)) {}

SpotFeed::~SpotFeed() = default;

FeedEvent SpotFeed::next(std::string& out, double until, double wake) {
    for (;;) {
        if (notedEndingSignal() != 0) throw WaitInterrupted();
        if (takeLine(out)) return FeedEvent::Line;
        const double now = clock_.seconds();
        if (now >= until) return FeedEvent::End;
        if (now >= wake) return FeedEvent::Quiet;
        const double by = std::min({until, wake, now + LONGEST_WAIT_SECONDS});
        if (settings_.address == "-") {
            if (!readingSaid_ && status_) status_({FeedStatus::Kind::Reading, "", 0});
            readingSaid_ = true;
            const long got = readStandardInput(pending_, steadyTimeOf(by));
            if (got == 0) return takeLast(out) ? FeedEvent::Line : FeedEvent::End;
            continue;
        }
        if (!connection_) {
            connect(until);
            continue;  // what came with the login first
        }
        std::string bytes;
        long got;
        try {
            got = connection_->receiveSome(bytes, by);
        } catch (const WaitInterrupted&) {
            throw;
        } catch (const FatalError& fault) {
            dropped(fault.what(), until);
            continue;
        }
        if (got > 0) {
            try {
                take(bytes);
            } catch (const WaitInterrupted&) {
                throw;
            } catch (const FatalError& fault) {
                dropped(fault.what(), until);
            }
            continue;
        }
        if (got < 0) continue;
        // A node that turns the call away says so in a line and closes the
        // connection, with no spot yet; on the first connection that ends it.
        // What it said is shown for the operator to read: a node may as well
        // say "Hello" and close for a reason of its own.
        if (logins_ == 1 && !spotSeen_ && (pending_.empty() || pending_.back() == '\n') &&
            clock_.seconds() - connectedAt_ < REFUSAL_SECONDS) {
            throw FatalError("the node at " + settings_.address + " closed the connection just after the login " +
                             settings_.login +
                             (lastWords_.empty() ? ", saying nothing" : ", saying:\n'" + wireText(lastWords_) + "'") +
                             ";\ncheck the call it takes (--login) and the node's address");
        }
        dropped("the node at " + settings_.address + " closed the connection", until);
    }
}

bool SpotFeed::connect(double until) {
    const HostPort host = parseHostPort(settings_.address, CLUSTER_PORT, "the node's");
    if (logins_ == 0 && status_) status_({FeedStatus::Kind::Connecting, "", 0});
    try {
        // Named with its port, given or not: "127.0.0.1:7300".
        const std::string named = host.host.find(':') != std::string::npos
                                      ? "[" + host.host + "]:" + std::to_string(host.port)
                                      : host.host + ":" + std::to_string(host.port);
        connection_ = network_.connect(host, named, CONNECT_SECONDS, "DX cluster node");
        ++connections_;
        telnet_ = TelnetFilter();
        pending_.clear();
        taken_ = 0;
        skipping_ = false;
        // The login: the node's prompt, answered with the call, then its
        // commands. What came with the prompt is the stream's first text.
        std::string seen;
        const double deadline = clock_.seconds() + settings_.loginSeconds;
        for (;;) {
            std::string bytes;
            const long got = connection_->receiveSome(bytes, deadline);
            if (got < 0) {
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%g", settings_.loginSeconds);
                throw FatalError("the node at " + settings_.address + " sent no login prompt in " + seconds +
                                 " seconds;\ncheck the address and the port");
            }
            if (got == 0) {
                throw FatalError("the node at " + settings_.address + " closed the connection before its login prompt");
            }
            std::string text, answers;
            telnet_.take(bytes, text, answers);
            if (!answers.empty()) connection_->sendAll(answers, clock_.seconds() + SEND_SECONDS);
            seen += text;
            if (const std::size_t end = loginPromptEnd(seen); end != std::string::npos) {
                // What came after the prompt's line is the stream's: a spot among it, perhaps.
                std::size_t rest = std::min(seen.find_first_not_of(' ', end), seen.size());
                if (seen.compare(rest, 2, "\r\n") == 0) rest += 2;
                if (seen.compare(rest, 1, "\n") == 0) rest += 1;
                pending_ = seen.substr(rest);
                taken_ = 0;
                break;
            }
            if (seen.size() > 4096) seen.erase(0, seen.size() - 4096);
        }
        const double sendBy = clock_.seconds() + SEND_SECONDS;
        connection_->sendAll(settings_.login + "\r\n", sendBy);
        for (const std::string& command : settings_.commands) connection_->sendAll(command + "\r\n", sendBy);
    } catch (const WaitInterrupted&) {
        throw;
    } catch (const FatalError& fault) {
        // The first connection's faults end the stream; later, a node that
        // is gone for a while is tried again.
        if (logins_ == 0) throw;
        dropped(fault.what(), until);
        return false;
    }
    ++logins_;
    if (status_) status_({FeedStatus::Kind::Connected, "", 0});
    connectedAt_ = clock_.seconds();
    spotSeen_ = false;
    lastWords_.clear();
    return true;
}

void SpotFeed::dropped(const std::string& why, double until) {
    pending_.clear();
    taken_ = 0;
    skipping_ = false;
    // A connection that stood a while worked: the next wait is the first again.
    if (connection_ && clock_.seconds() - connectedAt_ >= STOOD_SECONDS) backoff_ = 1;
    connection_.reset();
    const double wait = std::min(backoff_, std::max(0.0, until - clock_.seconds()));
    if (note_) {
        note_(why.substr(0, why.find('\n')) + "; connecting again in " + std::to_string(static_cast<long>(backoff_)) +
              " s");
    }
    if (status_) status_({FeedStatus::Kind::Reconnecting, why.substr(0, why.find('\n')), backoff_});
    clock_.sleep(wait);
    backoff_ = std::min(backoff_ * 2, LONGEST_BACKOFF_SECONDS);
}

void SpotFeed::take(const std::string& bytes) {
    std::string text, answers;
    telnet_.take(bytes, text, answers);
    if (!answers.empty()) connection_->sendAll(answers, clock_.seconds() + SEND_SECONDS);
    pending_ += text;
}

bool SpotFeed::hasWholeLine() const { return pending_.find('\n', taken_) != std::string::npos; }

// A whole line from what has come; a line over 1 KiB is dropped whole.
bool SpotFeed::takeLine(std::string& out) {
    for (;;) {
        const std::size_t end = pending_.find('\n', taken_);
        if (end == std::string::npos) {
            // The lines taken go at once, when no whole line is left.
            pending_.erase(0, taken_);
            taken_ = 0;
            if (pending_.size() > MOST_SPOT_LINE_BYTES) {
                pending_.clear();
                if (!skipping_) ++dropped_;
                skipping_ = true;
            }
            return false;
        }
        const bool skip = skipping_ || end - taken_ > MOST_SPOT_LINE_BYTES;
        if (skip && !skipping_) ++dropped_;
        skipping_ = false;
        if (!skip) out.assign(pending_, taken_, end - taken_);
        taken_ = end + 1;
        if (skip) continue;
        if (!out.empty() && out.back() == '\r') out.pop_back();
        if (out.starts_with("DX de ")) {
            spotSeen_ = true;
        } else if (!out.empty()) {
            lastWords_ = out.substr(0, 60);
        }
        return true;
    }
}

// The last line of standard input, without its line end.
bool SpotFeed::takeLast(std::string& out) {
    if (pending_.empty() || skipping_ || pending_.size() > MOST_SPOT_LINE_BYTES) return false;
    out = std::move(pending_);
    pending_.clear();
    return true;
}

}  // namespace beamheading
