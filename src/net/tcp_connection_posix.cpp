/*
 * Makes TCP connections with POSIX sockets and moves bytes over them against deadlines.
 * SystemNetwork::connect resolves the host, tries its addresses in turn through connectWithin, and
 * gives the first connected descriptor to a TcpConnection, which owns it and closes it when
 * destroyed. Waits are done in poll, where a signal shows up as EINTR; notedEndingSignal then
 * decides between giving up and waiting again.
 */
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "base/descriptor_wait_posix.h"
#include "base/fatal_error.h"
#include "base/ending_signals.h"
#include "tcp_connection.h"

namespace beamheading {

namespace {

// Connects without blocking, waiting at most the timeout; blocking again after.
int connectWithin(const addrinfo& place, int timeoutMs, int& error) {
    const int fd = ::socket(place.ai_family, place.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, place.ai_protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // EINPROGRESS is the normal answer of a non-blocking connect: the attempt goes on and poll
    // below waits for its outcome.
    if (::connect(fd, place.ai_addr, place.ai_addrlen) != 0 && errno != EINPROGRESS) {
        error = errno;
        ::close(fd);
        return -1;
    }
    pollfd wait{fd, POLLOUT, 0};
    int ready;
    // A signal that isn't noted as an ending one only restarts the wait. A noted one leaves with
    // ready at -1, which becomes EINTR below and WaitInterrupted in SystemNetwork::connect.
    do {
        ready = ::poll(&wait, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR && notedEndingSignal() == 0);
    int status = 0;
    socklen_t length = sizeof status;
    // Writable means only that the attempt is over, not that it succeeded; SO_ERROR holds its
    // result, for example ECONNREFUSED.
    if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &status, &length) != 0 || status != 0) {
        error = ready == 0 ? ETIMEDOUT : (ready < 0 ? EINTR : status);
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
        ::close(fd);
        return -1;
    }
    error = 0;
    return fd;
}

class TcpConnection final : public Connection {
public:
    TcpConnection(int socket, std::string name) : socket_(socket), name_(std::move(name)) {}
    ~TcpConnection() override { ::close(socket_); }
    // A copy would close the same descriptor a second time, perhaps after the system had given its
    // number to something else.
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    void sendAll(std::string_view bytes, double deadline) override {
        while (!bytes.empty()) {
            const long left = millisecondsUntil(steadyTimeOf(deadline));
            if (left <= 0) throw FatalError(name_ + " takes nothing that is sent to it");
            pollfd wait{socket_, POLLOUT, 0};
            // The cap keeps the value within an int; a deadline further off is simply reached in
            // several rounds of the loop.
            const int ready = ::poll(&wait, 1, static_cast<int>(std::min(left, 60'000L)));
            if (ready < 0 && errno == EINTR) {
                if (notedEndingSignal() != 0) throw WaitInterrupted();
                continue;
            }
            if (ready == 0) continue;
            // The socket is blocking, so without MSG_DONTWAIT a send larger than the free buffer
            // space could wait past the deadline. MSG_NOSIGNAL makes a closed peer an EPIPE error
            // here instead of a SIGPIPE that would end the program.
            const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (notedEndingSignal() != 0) throw WaitInterrupted();
                continue;
            }
            if (sent <= 0) {
                throw FatalError(name_ + " closed the connection (" + systemErrorText(sent < 0 ? errno : EPIPE) + ")");
            }
            // A send may take only part of the bytes; the rest stays in the view for the next
            // round.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    long receiveSome(std::string& into, double deadline) override {
        return readWithin(socket_, into, steadyTimeOf(deadline), name_);
    }

    const std::string& name() const override { return name_; }

private:
    static long millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
        // Rounded up, so that 0.3 ms left counts as 1 and not as a deadline already passed.
        return static_cast<long>(
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    }

    int socket_;
    std::string name_;
};

class SystemNetwork final : public Network {
public:
    std::unique_ptr<Connection> connect(const HostPort& address, const std::string& name, double timeoutSeconds,
                                        std::string_view service) override {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* places = nullptr;
        const std::string port = std::to_string(address.port);
        const int resolved = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &places);
        if (resolved != 0) {
            // Adds what was typed only where it differs from the host: "localhost:4533" gives
            // "localhost (localhost:4533)".
            const std::string typed = name == address.host ? "" : " (" + name + ")";
            throw FatalError("the host " + address.host + typed + " is not known (" + gai_strerror(resolved) + ")");
        }
        int error = 0;
        int socket = -1;
        for (const addrinfo* place = places; place != nullptr && socket < 0; place = place->ai_next) {
            socket = connectWithin(*place, static_cast<int>(std::lround(timeoutSeconds * 1000)), error);
        }
        freeaddrinfo(places);
        if (socket < 0 && notedEndingSignal() != 0) throw WaitInterrupted();
        // The error told is that of the last address tried.
        if (socket < 0)
            throw FatalError("no " + std::string(service) + " answers at " + name + " (" + systemErrorText(error) + ")");
        return std::make_unique<TcpConnection>(socket, name);
    }

    Clock& clock() override { return systemClock(); }
};

}  // namespace

Network& systemNetwork() {
    static SystemNetwork network;
    return network;
}

}  // namespace beamheading
