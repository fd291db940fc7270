#pragma once
// A stand-in for rotctld on a free loopback port: one connection at a time,
// each command line answered by a function of the test's (nothing when it
// gives nullopt, a closed connection when it gives "<close>", the rest a byte
// every 300 ms when it begins "<trickle>", until the next command comes).

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace beamheading::testing {

class StandInRotator {
public:
    using Answer = std::function<std::optional<std::string>(const std::string& command)>;

    explicit StandInRotator(Answer answer) : answer_(std::move(answer)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;  // a free port
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~StandInRotator() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    StandInRotator(const StandInRotator&) = delete;
    StandInRotator& operator=(const StandInRotator&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    void serve() {
        while (!stopping_) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            std::string pending;
            char block[512];
            for (bool open = true; open;) {
                const ssize_t got = ::recv(connection, block, sizeof block, 0);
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
                        ::send(connection, reply->data(), reply->size(), MSG_NOSIGNAL);
                    }
                }
            }
            ::close(connection);
        }
    }

    void trickle(int connection, const std::string& bytes) {
        for (const char byte : bytes) {
            pollfd next{connection, POLLIN, 0};
            if (stopping_ || ::poll(&next, 1, 300) != 0) return;
            ::send(connection, &byte, 1, MSG_NOSIGNAL);
        }
    }

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace beamheading::testing
