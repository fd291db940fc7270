#pragma once
// A stand-in for a DX cluster node on a free loopback port: each connection
// is handed, with its number from 0, to a function of the test's that plays
// the node's part on it; the connection is closed when that returns.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace beamheading::testing {

class StandInNode {
public:
    using Play = std::function<void(int connection, int number)>;

    explicit StandInNode(Play play) : play_(std::move(play)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            for (int number = 0;; ++number) {
                const int connection = ::accept(listener_, nullptr, nullptr);
                if (connection < 0) return;
                play_(connection, number);
                ::close(connection);
            }
        });
    }
    ~StandInNode() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    StandInNode(const StandInNode&) = delete;
    StandInNode& operator=(const StandInNode&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    /// What the program sends, until `until` is among it or `seconds` pass.
    static std::string receiveUntil(int connection, const std::string& until, double seconds = 5) {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (got.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd wait{connection, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0) continue;
            char block[512];
            const ssize_t n = ::recv(connection, block, sizeof block, 0);
            if (n <= 0) break;
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }
    static void send(int connection, const std::string& bytes) {
        ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

private:
    Play play_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace beamheading::testing
