#pragma once
// The connection to the rotator: Hamlib's network daemon rotctld, spoken to
// over TCP as hamlib/daemon_link.h speaks to either of Hamlib's daemons.

#include <memory>
#include <string>
#include <string_view>

#include "hamlib/daemon_link.h"
#include "net/tcp_connection.h"

namespace beamheading {

using RotatorLink = DaemonLink;
using RotatorInterrupted = DaemonInterrupted;

/// rotctld's own port.
inline constexpr int ROTCTLD_PORT = ROTCTLD.port;

/// HOST, HOST:PORT, [IPV6]:PORT or a bare IPv6 address; the port is 4533
/// when not given. Throws FatalError for an address it can't read.
HostPort parseRotatorAddress(std::string_view text);

/// Connects over TCP (IPv4 or IPv6, a host name resolved as usual), each
/// wait for the daemon at most `timeoutSeconds`. A fault throws FatalError
/// that says how to start a daemon.
std::unique_ptr<RotatorLink> connectToRotator(const std::string& address, double timeoutSeconds,
                                              Network& network = systemNetwork());

}  // namespace beamheading
