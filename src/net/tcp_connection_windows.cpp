/*
 * Makes TCP connections with Winsock and moves bytes over them against deadlines.
 * SystemNetwork::connect starts Winsock, resolves the host and tries each address through
 * connectWithin until one connects; the TcpConnection made from that socket closes it when
 * destroyed. Sockets stay non-blocking throughout, so connecting, sending and receiving all wait
 * in waitFor, a slice at a time, and look at notedEndingSignal between slices.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <winsock2.h>
#include <ws2tcpip.h>

#include "base/ending_signals.h"
#include "base/wide_text_windows.h"
#include "tcp_connection.h"

namespace beamheading {

namespace {

// No signal cuts a Winsock wait short: waits are taken in slices, and end
// at the first one after Ctrl-C was noted.
constexpr long SLICE_MS = 50;

// The static's initialiser runs WSAStartup on the first call only; later calls just test the
// result it left.
void startWinsock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) throw FatalError("cannot start Windows Sockets: " + systemErrorText(WSAGetLastError()));
}

// Waits for `s` to be readable (or writable): 1 ready, 0 the time passed.
int waitFor(SOCKET s, bool writable, long ms) {
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(s, &ready);
    // Winsock reports a failed connection attempt in the exception set, not the writable one;
    // without this set a refused connection would look like a timeout.
    FD_SET(s, &failed);
    // Split into seconds and microseconds: 1,250 ms becomes 1 and 250,000.
    timeval wait{ms / 1000, (ms % 1000) * 1000};
    // The count can be 2 when the socket is in both sets, so callers test only its sign. Winsock
    // ignores the first argument.
    const int got = select(0, writable ? nullptr : &ready, writable ? &ready : nullptr, &failed, &wait);
    return got == SOCKET_ERROR ? -1 : got;
}

// Connects without blocking, waiting at most the timeout.
SOCKET connectWithin(const addrinfo& place, long timeoutMs, int& error) {
    const SOCKET s = socket(place.ai_family, place.ai_socktype, place.ai_protocol);
    if (s == INVALID_SOCKET) {
        error = WSAGetLastError();
        return INVALID_SOCKET;
    }
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    // WSAEWOULDBLOCK means the attempt has started and is still under way, as EINPROGRESS does on
    // POSIX.
    if (connect(s, place.ai_addr, static_cast<int>(place.ai_addrlen)) != 0 && WSAGetLastError() != WSAEWOULDBLOCK) {
        error = WSAGetLastError();
        closesocket(s);
        return INVALID_SOCKET;
    }
    int ready = 0;
    // A timeout of 120 ms is waited as 50, 50 and 20. A noted ending signal also stops the loop
    // with ready at 0; the WSAETIMEDOUT this gives is never shown, since SystemNetwork::connect
    // checks for the signal first.
    for (long left = timeoutMs; left > 0 && ready == 0 && notedEndingSignal() == 0; left -= SLICE_MS) {
        ready = waitFor(s, true, std::min(left, SLICE_MS));
    }
    int status = 0;
    int length = sizeof status;
    // A socket in either set ends the wait, so SO_ERROR has to tell a connection from a failure.
    if (ready <= 0 || getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&status), &length) != 0 ||
        status != 0) {
        error = ready == 0 ? WSAETIMEDOUT : (ready < 0 ? WSAGetLastError() : status);
        closesocket(s);
        return INVALID_SOCKET;
    }
    error = 0;  // left non-blocking: every wait is a select in slices
    return s;
}

// Rounds up, so a fraction of a millisecond still counts as time left; zero or less means that the
// deadline has passed.
long millisecondsUntil(double deadline) {
    return static_cast<long>(
        std::chrono::ceil<std::chrono::milliseconds>(steadyTimeOf(deadline) - std::chrono::steady_clock::now())
            .count());
}

class TcpConnection final : public Connection {
public:
    TcpConnection(SOCKET socket, std::string name) : socket_(socket), name_(std::move(name)) {}
    ~TcpConnection() override { closesocket(socket_); }
    // Each object owns its socket; a copy's destructor would close it under the other.
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    void sendAll(std::string_view bytes, double deadline) override {
        while (!bytes.empty()) {
            if (notedEndingSignal() != 0) throw WaitInterrupted();
            const long left = millisecondsUntil(deadline);
            if (left <= 0) throw FatalError(name_ + " takes nothing that is sent to it");
            const int ready = waitFor(socket_, true, std::min(left, SLICE_MS));
            if (ready < 0)
                throw FatalError("cannot wait for " + name_ + " (" + systemErrorText(WSAGetLastError()) + ")");
            // Only a slice has passed, not the deadline: the next round checks the signal and the
            // time left again.
            if (ready == 0) continue;
            // send takes its length as an int, so a long text goes in pieces of 65,536 bytes at
            // most: 150,000 bytes need at least three sends.
            const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 16));
            const int sent = send(socket_, bytes.data(), chunk, 0);
            // The buffer space can be gone again between the select and the send; that is no
            // error, only a reason to wait once more.
            if (sent < 0 && WSAGetLastError() == WSAEWOULDBLOCK) continue;
            if (sent <= 0) {
                // A send that takes nothing sets no error code, so a reset connection is reported
                // in its place.
                const DWORD error = sent < 0 ? static_cast<DWORD>(WSAGetLastError()) : WSAECONNRESET;
                throw FatalError(name_ + " closed the connection (" + systemErrorText(error) + ")");
            }
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    long receiveSome(std::string& into, double deadline) override {
        for (;;) {
            if (notedEndingSignal() != 0) throw WaitInterrupted();
            const long left = millisecondsUntil(deadline);
            if (left <= 0) return -1;
            const int ready = waitFor(socket_, false, std::min(left, SLICE_MS));
            if (ready < 0)
                throw FatalError("cannot wait for " + name_ + " (" + systemErrorText(WSAGetLastError()) + ")");
            if (ready == 0) continue;
            char block[1 << 16];
            const int got = recv(socket_, block, sizeof block, 0);
            if (got < 0 && WSAGetLastError() == WSAEWOULDBLOCK) continue;
            // A peer that resets the connection counts as one that closed it: the caller gets 0
            // rather than an exception.
            if (got < 0 && WSAGetLastError() == WSAECONNRESET) return 0;
            if (got < 0)
                throw FatalError("cannot read from " + name_ + " (" + systemErrorText(WSAGetLastError()) + ")");
            // On an orderly close got is 0: nothing is appended, and the 0 returned tells the
            // caller of the end.
            into.append(block, static_cast<std::size_t>(got));
            return got;
        }
    }

    const std::string& name() const override { return name_; }

private:
    SOCKET socket_;
    std::string name_;
};

class SystemNetwork final : public Network {
public:
    std::unique_ptr<Connection> connect(const HostPort& address, const std::string& name, double timeoutSeconds,
                                        std::string_view service) override {
        // Has to come before getaddrinfo, which fails until Winsock is started.
        startWinsock();
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* places = nullptr;
        const std::string port = std::to_string(address.port);
        if (getaddrinfo(address.host.c_str(), port.c_str(), &hints, &places) != 0) {
            const std::string typed = name == address.host ? "" : " (" + name + ")";
            throw FatalError("the host " + address.host + typed + " is not known (" +
                             systemErrorText(WSAGetLastError()) + ")");
        }
        int error = 0;
        SOCKET s = INVALID_SOCKET;
        for (const addrinfo* place = places; place != nullptr && s == INVALID_SOCKET; place = place->ai_next) {
            s = connectWithin(*place, std::lround(timeoutSeconds * 1000), error);
        }
        // Freed before either throw below, so the address list isn't leaked on failure.
        freeaddrinfo(places);
        if (s == INVALID_SOCKET && notedEndingSignal() != 0) throw WaitInterrupted();
        if (s == INVALID_SOCKET)
            throw FatalError("no " + std::string(service) + " answers at " + name + " (" +
                             systemErrorText(static_cast<DWORD>(error)) + ")");
        return std::make_unique<TcpConnection>(s, name);
    }

    Clock& clock() override { return systemClock(); }
};

}  // namespace

// One network for the whole run, made at the first call; callers get a reference and must not
// delete it.
Network& systemNetwork() {
    static SystemNetwork network;
    return network;
}

}  // namespace beamheading
