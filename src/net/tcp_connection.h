#pragma once
// Connections to the outside world's services (the rotator's and the rig's
// daemons, a DX cluster node): an address as the operator types it, a
// connection made within a time, bytes sent whole and received against
// deadlines of one clock, a wait that a noted ending signal cuts short.
// POSIX sockets (tcp_connection_posix.cpp), or Winsock
// (tcp_connection_windows.cpp); stand-ins in the tests.

#include <memory>
#include <string>
#include <string_view>

#include "base/clock.h"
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

/// A connection to a service: bytes sent whole and received, each against a
/// deadline in seconds of the clock its network keeps (Clock::seconds).
class Connection {
public:
    virtual ~Connection() = default;
    /// Sends every byte by `deadline`. A closed connection, or a peer that
    /// takes nothing until the deadline, throws FatalError; a noted ending
    /// signal throws WaitInterrupted.
    virtual void sendAll(std::string_view bytes, double deadline) = 0;
    /// Appends what has come, waiting until `deadline` at most: the count
    /// of bytes, 0 when the peer closed the connection, -1 when the deadline
    /// passed. A noted ending signal throws WaitInterrupted.
    virtual long receiveSome(std::string& into, double deadline) = 0;
    /// Where it goes, as typed: "localhost:4533".
    virtual const std::string& name() const = 0;
};

/// Where connections are made: the system's sockets, or a stand-in.
class Network {
public:
    virtual ~Network() = default;
    /// Connects (IPv4 or IPv6, a host name resolved as usual) within
    /// `timeoutSeconds`. A name that does not resolve and a peer that does
    /// not answer throw FatalError: "the host H is not known (...)", "no
    /// <service> answers at ADDRESS (...)"; a noted ending signal throws
    /// WaitInterrupted.
    virtual std::unique_ptr<Connection> connect(const HostPort& address, const std::string& name, double timeoutSeconds,
                                                std::string_view service) = 0;
    /// The clock its deadlines are seconds of.
    virtual Clock& clock() = 0;
};

/// TCP through the system's sockets (POSIX or Winsock), its deadlines on the
/// system's clock.
Network& systemNetwork();

}  // namespace beamheading
