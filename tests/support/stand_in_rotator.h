#pragma once
// A stand-in for rotctld on a free loopback port: one connection at a time,
// each command line answered by a function of the test's (nothing when it
// gives nullopt, a closed connection when it gives "<close>", the rest a byte
// every 300 ms when it begins "<trickle>", until the next command comes).

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "loopback_sockets.h"

namespace beamheading::testing {

class StandInRotator {
public:
    using Answer = std::function<std::optional<std::string>(const std::string& command)>;

    /// On a free port, or on `port` (a daemon that starts where one is looked for).
    explicit StandInRotator(Answer answer, int port = 0) : answer_(std::move(answer)), port_(port) {
        listener_ = listenOnLoopback(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~StandInRotator() {
        stopping_ = true;
        closeSocket(listener_);
        thread_.join();
    }
    StandInRotator(const StandInRotator&) = delete;
    StandInRotator& operator=(const StandInRotator&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    void serve() {
        while (!stopping_) {
            const Socket connection = acceptConnection(listener_);
            if (connection == NO_SOCKET) return;
            std::string pending;
            char block[512];
            for (bool open = true; open;) {
                const long got = receiveBytes(connection, block, sizeof block);
                if (got <= 0) break;
                pending.append(block, static_cast<std::size_t>(got));
                for (std::size_t end; open && (end = pending.find('\n')) != std::string::npos;) {
                    const std::string command = pending.substr(0, end);
                    pending.erase(0, end + 1);
                    const std::optional<std::string> reply = answer_(command);
                    if (reply && *reply == "<close>") open = false;
                    if (reply && open && reply->starts_with("<trickle>")) {
                        trickle(connection, reply->substr(9));
                    } else if (reply && open) {
                        sendBytes(connection, *reply);
                    }
                }
            }
            closeSocket(connection);
        }
    }

    void trickle(Socket connection, const std::string& bytes) {
        for (const char byte : bytes) {
            if (stopping_ || waitReadable(connection, 300)) return;
            sendBytes(connection, std::string_view(&byte, 1));
        }
    }

    Answer answer_;
    Socket listener_ = NO_SOCKET;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace beamheading::testing
