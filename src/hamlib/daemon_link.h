#pragma once
// A connection to one of Hamlib's network daemons, rotctld (the rotator) or
// rigctld (the radio): one command a line, one reply a line or several, each
// reply due by one deadline however its bytes trickle in. The two speak the
// same line protocol in two dialects (their commands, their default ports,
// their names in messages). A small interface with one real implementation
// and stand-ins for tests.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/fatal_error.h"
#include "net/tcp_connection.h"

namespace beamheading {

/// Which daemon, for its port and its messages.
struct HamlibDaemon {
    std::string_view device;    // "rotator", "rig"
    std::string_view program;   // "rotctld", "rigctld"
    std::string_view option;    // "--rotator", "--rig"
    std::string_view listing;   // "rotctl -l", "rigctl -l"
    std::string_view startFor;  // "rotctld -m MODEL -r DEVICE"
    int port;                   // 4533, 4532
};

inline constexpr HamlibDaemon ROTCTLD{"rotator", "rotctld", "--rotator", "rotctl -l", "rotctld -m MODEL -r DEVICE",
                                      4533};
inline constexpr HamlibDaemon RIGCTLD{"rig", "rigctld", "--rig", "rigctl -l", "rigctld -m MODEL -r DEVICE", 4532};

/// A wait for the daemon cut short by an ending signal (ending_signals.h's
/// noteEndingSignal): what was moving is stopped, then the program ends by
/// the signal.
struct DaemonInterrupted : FatalError {
    DaemonInterrupted() : FatalError("interrupted by a signal") {}
};

struct DaemonLink {
    virtual ~DaemonLink() = default;
    /// Sends one command line; a line end is added. Its reply is due within
    /// the link's timeout from now, or sooner when limitNextReply says so.
    /// Throws FatalError.
    virtual void sendLine(std::string_view line) = 0;
    /// The next line of the reply, without its line end. A reply not whole
    /// by its deadline (however the bytes trickle in), or a closed
    /// connection, throws FatalError naming the address; a noted ending
    /// signal throws DaemonInterrupted at once.
    virtual std::string readLine() = 0;
    /// The reply to the next command is due within `seconds` at the latest.
    virtual void limitNextReply(double seconds) = 0;
    /// Where the link goes, for messages: "localhost:4533".
    virtual const std::string& address() const = 0;
    /// Which daemon it is.
    virtual const HamlibDaemon& daemon() const = 0;
};

/// HOST, HOST:PORT, [IPV6]:PORT or a bare IPv6 address; the daemon's own
/// port when not given. Throws FatalError for an address it can't read.
HostPort parseDaemonAddress(std::string_view text, const HamlibDaemon& daemon);

/// Connects over `network`, each wait for the daemon at most
/// `timeoutSeconds`. A fault throws FatalError that says how to start one.
std::unique_ptr<DaemonLink> connectToDaemon(Network& network, const std::string& address, double timeoutSeconds,
                                            const HamlibDaemon& daemon);

/// Hamlib's meaning of an error code ("communication timed out" for -5).
std::string hamlibErrorText(int code, const HamlibDaemon& daemon);

/// "RPRT n": n, or nothing for any other line.
std::optional<int> reportOf(std::string_view line);

/// A reply the daemon should not give: said with the command and the reply.
[[noreturn]] void badReply(const DaemonLink& link, std::string_view command, std::string_view reply);

/// An RPRT error: said with the command and Hamlib's name for the error.
[[noreturn]] void refusedBy(const DaemonLink& link, std::string_view command, int code);

/// A reply line that is a number; an RPRT error or anything else throws.
double numberOf(const DaemonLink& link, std::string_view command, std::string_view line);

/// A set command, answered by RPRT 0; anything else throws.
void setCommand(DaemonLink& link, const std::string& command);

}  // namespace beamheading
