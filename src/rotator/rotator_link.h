#pragma once
// The connection to the rotator: Hamlib's network daemon rotctld, spoken to
// over TCP, one command a line, one reply a line or several. A small
// interface with one real implementation and stand-ins for tests.

#include <memory>
#include <string>
#include <string_view>

#include "base/fatal_error.h"

namespace beamheading {

/// A wait for the daemon cut short by an ending signal (ending_signals.h's
/// noteEndingSignal): the turn stops the rotator, then ends by the signal.
struct RotatorInterrupted : FatalError {
    RotatorInterrupted() : FatalError("interrupted by a signal") {}
};

struct RotatorLink {
    virtual ~RotatorLink() = default;
    /// Sends one command line; a line end is added. Its reply is due within
    /// the link's timeout from now, or sooner when limitNextReply says so.
    /// Throws FatalError.
    virtual void sendLine(std::string_view line) = 0;
    /// The next line of the reply, without its line end. A reply not whole
    /// by its deadline (however the bytes trickle in), or a closed
    /// connection, throws FatalError naming the address; a noted ending
    /// signal throws RotatorInterrupted at once.
    virtual std::string readLine() = 0;
    /// The reply to the next command is due within `seconds` at the latest.
    virtual void limitNextReply(double seconds) = 0;
    /// Where the link goes, for messages: "localhost:4533".
    virtual const std::string& address() const = 0;
};

/// rotctld's own port.
inline constexpr int ROTCTLD_PORT = 4533;

/// HOST, HOST:PORT, [IPV6]:PORT or a bare IPv6 address; the port is 4533
/// when not given. Throws FatalError for an address it can't read.
struct RotatorAddress {
    std::string host;
    int port = ROTCTLD_PORT;
};
RotatorAddress parseRotatorAddress(std::string_view text);

/// Connects over TCP (IPv4 or IPv6, a host name resolved as usual), each
/// wait for the daemon at most `timeoutSeconds`. A fault throws FatalError
/// that says how to start a daemon.
std::unique_ptr<RotatorLink> connectToRotator(const std::string& address, double timeoutSeconds);

}  // namespace beamheading
