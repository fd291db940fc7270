#pragma once
// TCP connections to the outside world's services (the rotator's daemon, a
// DX cluster node): an address as the operator types it, a connection made
// within a time, bytes sent whole and received against a deadline, a wait
// that a noted ending signal cuts short. POSIX sockets
// (tcp_connection_posix.cpp), or Winsock (tcp_connection_windows.cpp).

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/ending_signals.h"
#include "base/fatal_error.h"

namespace beamheading {

/// HOST, HOST:PORT, [IPV6]:PORT or a bare IPv6 address; `defaultPort` when
/// none is given. Throws FatalError naming `what` ("the rotator's") for an
/// address it can't read.
struct HostPort {
    std::string host;
    int port = 0;
};
HostPort parseHostPort(std::string_view text, int defaultPort, std::string_view what);

class TcpConnection {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    /// Connects (IPv4 or IPv6, a host name resolved as usual) within
    /// `timeoutSeconds`. A name that does not resolve and a peer that does
    /// not answer throw FatalError: "<what> host H is not known (...)", "no
    /// <service> answers at ADDRESS (...)".
    TcpConnection(const HostPort& address, std::string name, double timeoutSeconds, std::string_view service);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    /// Sends every byte; a closed connection throws FatalError.
    void sendAll(std::string_view bytes);
    /// Appends what has come, waiting until `deadline` at most: the count
    /// of bytes, 0 when the peer closed the connection, -1 when the deadline
    /// passed. A noted ending signal throws WaitInterrupted.
    long receiveSome(std::string& into, Deadline deadline);
    /// Where it goes, as typed: "localhost:4533".
    const std::string& name() const { return name_; }

private:
    std::intptr_t socket_ = -1;  // a descriptor, or a Winsock SOCKET
    std::string name_;
};

}  // namespace beamheading
