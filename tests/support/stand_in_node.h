#pragma once
// A stand-in for a DX cluster node on a free loopback port: each connection
// is handed, with its number from 0, to a function of the test's that plays
// the node's part on it; the connection is closed when that returns.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "loopback_sockets.h"

namespace beamheading::testing {

class StandInNode {
public:
    using Play = std::function<void(Socket connection, int number)>;

    /// On a free port, or on `port` (a node that comes back where it was).
    explicit StandInNode(Play play, int port = 0) : play_(std::move(play)), port_(port) {
        listener_ = listenOnLoopback(port_);
        thread_ = std::thread([this] {
            for (int number = 0;; ++number) {
                const Socket connection = acceptConnection(listener_);
                if (connection == NO_SOCKET) return;
                play_(connection, number);
                closeSocket(connection);
            }
        });
    }
    ~StandInNode() {
        closeSocket(listener_);
        thread_.join();
    }
    StandInNode(const StandInNode&) = delete;
    StandInNode& operator=(const StandInNode&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }

    /// What the program sends, until `until` is among it or `seconds` pass.
    static std::string receiveUntil(Socket connection, const std::string& until, double seconds = 5) {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (got.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
            if (!waitReadable(connection, 50)) continue;
            char block[512];
            const long n = receiveBytes(connection, block, sizeof block);
            if (n <= 0) break;
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }
    static void send(Socket connection, const std::string& bytes) { sendBytes(connection, bytes); }

private:
    Play play_;
    Socket listener_ = NO_SOCKET;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace beamheading::testing
