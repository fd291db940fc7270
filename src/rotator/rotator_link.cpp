#include "rotator_link.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "text/ending_signals.h"
#include "text/fatal_error.h"

namespace beamheading {

namespace {

std::string howToStart() {
    return "start one: rotctld -m MODEL -r DEVICE (rotctl -l lists the models),\n"
           "or name another with --rotator=HOST[:PORT]";
}

class TcpRotatorLink final : public RotatorLink {
public:
    TcpRotatorLink(int fd, std::string address, double timeoutSeconds)
        : fd_(fd), address_(std::move(address)), timeout_(timeoutSeconds) {}
    ~TcpRotatorLink() override { ::close(fd_); }
    TcpRotatorLink(const TcpRotatorLink&) = delete;
    TcpRotatorLink& operator=(const TcpRotatorLink&) = delete;

    void limitNextReply(double seconds) override { limit_ = std::max(0.0, seconds); }

    void sendLine(std::string_view line) override {
        limited_ = limit_ < timeout_;
        deadline_ = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                        std::chrono::duration<double>(std::min(timeout_, limit_)));
        limit_ = timeout_;
        std::string bytes(line);
        bytes += '\n';
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) {
                throw FatalError("the rotator daemon at " + address_ + " closed the connection (" +
                                 std::strerror(sent < 0 ? errno : EPIPE) + ")");
            }
            done += static_cast<std::size_t>(sent);
        }
    }

    std::string readLine() override {
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return line;
            }
            // One deadline for the whole reply: a byte now and then does not put it off.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Steady::now()).count();
            pollfd wait{fd_, POLLIN, 0};
            const int ready = left <= 0 ? 0 : ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 60'000)));
            if (ready < 0 && errno == EINTR) {
                if (notedEndingSignal() != 0) throw RotatorInterrupted();
                continue;
            }
            if (ready == 0 && left > 60'000) continue;
            if (ready == 0) {
                if (limited_) throw FatalError("the rotator daemon at " + address_ + " did not answer before the time to wait was up");
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%g", timeout_);
                throw FatalError("the rotator daemon at " + address_ + " did not answer in " + seconds + " seconds");
            }
            char block[4096];
            const ssize_t got = ::recv(fd_, block, sizeof block, 0);
            if (got < 0 && errno == EINTR) {
                if (notedEndingSignal() != 0) throw RotatorInterrupted();
                continue;
            }
            if (got <= 0) throw FatalError("the rotator daemon at " + address_ + " closed the connection half way");
            buffer_.append(block, static_cast<std::size_t>(got));
            if (buffer_.size() > (1 << 20))
                throw FatalError("the rotator daemon at " + address_ + " sends a line without end");
        }
    }

    const std::string& address() const override { return address_; }

private:
    using Steady = std::chrono::steady_clock;
    int fd_;
    std::string address_;
    double timeout_;
    double limit_ = timeout_;
    bool limited_ = false;
    Steady::time_point deadline_ = Steady::now();
    std::string buffer_;
};

// Connects without blocking, waiting at most the timeout.
int connectWithin(const addrinfo& place, int timeoutMs, int& error) {
    const int fd = ::socket(place.ai_family, place.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, place.ai_protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (::connect(fd, place.ai_addr, place.ai_addrlen) != 0 && errno != EINPROGRESS) {
        error = errno;
        ::close(fd);
        return -1;
    }
    pollfd wait{fd, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&wait, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    int status = 0;
    socklen_t length = sizeof status;
    if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &status, &length) != 0 || status != 0) {
        error = ready == 0 ? ETIMEDOUT : status;
        ::close(fd);
        return -1;
    }
    // Blocking again; reads wait through poll.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    error = 0;
    return fd;
}

}  // namespace

RotatorAddress parseRotatorAddress(std::string_view text) {
    RotatorAddress address;
    std::string_view port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            throw FatalError("the rotator's address " + std::string(text) + " has no ']'");
        address.host = std::string(text.substr(1, close - 1));
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                throw FatalError("the rotator's address " + std::string(text) + " has more after ']'");
            port = rest.substr(1);
        }
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        const std::size_t colon = text.find(':');
        address.host = std::string(text.substr(0, colon));
        port = text.substr(colon + 1);
    } else {
        address.host = std::string(text);  // a name, an IPv4 address or a bare IPv6 one
    }
    if (address.host.empty()) throw FatalError("the rotator's address " + std::string(text) + " names no host");
    if (!port.empty() || (text.find(':') != std::string_view::npos && text.back() == ':')) {
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
            throw FatalError("the rotator's port '" + std::string(port) + "' is not a port from 1 to 65535");
        }
        address.port = number;
    }
    return address;
}

std::unique_ptr<RotatorLink> connectToRotator(const std::string& text, double timeoutSeconds) {
    const RotatorAddress address = parseRotatorAddress(text);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* places = nullptr;
    const std::string port = std::to_string(address.port);
    const int resolved = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &places);
    if (resolved != 0) {
        throw FatalError("the rotator's host " + address.host + " is not known (" + gai_strerror(resolved) + ");\n" +
                         howToStart());
    }
    int error = 0;
    int fd = -1;
    for (const addrinfo* place = places; place != nullptr && fd < 0; place = place->ai_next) {
        fd = connectWithin(*place, static_cast<int>(std::lround(timeoutSeconds * 1000)), error);
    }
    freeaddrinfo(places);
    if (fd < 0) {
        throw FatalError("no rotator daemon answers at " + text + " (" + std::strerror(error) + ");\n" + howToStart());
    }
    return std::make_unique<TcpRotatorLink>(fd, text, timeoutSeconds);
}

}  // namespace beamheading
