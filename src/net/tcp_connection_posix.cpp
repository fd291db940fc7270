#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "base/descriptor_wait_posix.h"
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
    if (::connect(fd, place.ai_addr, place.ai_addrlen) != 0 && errno != EINPROGRESS) {
        error = errno;
        ::close(fd);
        return -1;
    }
    pollfd wait{fd, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&wait, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR && notedEndingSignal() == 0);
    int status = 0;
    socklen_t length = sizeof status;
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

}  // namespace

TcpConnection::TcpConnection(const HostPort& address, std::string name, double timeoutSeconds, std::string_view service)
    : name_(std::move(name)) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* places = nullptr;
    const std::string port = std::to_string(address.port);
    const int resolved = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &places);
    if (resolved != 0) {
        const std::string typed = name_ == address.host ? "" : " (" + name_ + ")";
        throw FatalError("the host " + address.host + typed + " is not known (" + gai_strerror(resolved) + ")");
    }
    int error = 0;
    for (const addrinfo* place = places; place != nullptr && socket_ < 0; place = place->ai_next) {
        socket_ = connectWithin(*place, static_cast<int>(std::lround(timeoutSeconds * 1000)), error);
    }
    freeaddrinfo(places);
    if (socket_ < 0 && notedEndingSignal() != 0) throw WaitInterrupted();
    if (socket_ < 0)
        throw FatalError("no " + std::string(service) + " answers at " + name_ + " (" + std::strerror(error) + ")");
}

TcpConnection::~TcpConnection() {
    if (socket_ >= 0) ::close(static_cast<int>(socket_));
}

void TcpConnection::sendAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(static_cast<int>(socket_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            throw FatalError(name_ + " closed the connection (" + std::strerror(sent < 0 ? errno : EPIPE) + ")");
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

long TcpConnection::receiveSome(std::string& into, Deadline deadline) {
    return readWithin(static_cast<int>(socket_), into, deadline, name_);
}

}  // namespace beamheading
