/*
 * Talks to a Hamlib daemon in turns of a command and its reply. connectToDaemon opens the link;
 * sendLine then sets the reply's deadline, and readLine cuts lines from a buffer it fills until
 * that moment. The free functions at the end sort a reply line into a report or a value, and turn
 * a wrong one into a FatalError that names the daemon and its address. An interrupted wait
 * surfaces as DaemonInterrupted, so a caller can tell it from a daemon that failed.
 */
#include "daemon_link.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/ending_signals.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"

namespace beamheading {

namespace {

// Bounds the buffer at 1,048,576 bytes, so a peer that sends no line end cannot fill the memory.
constexpr std::size_t MOST_REPLY_BYTES = 1 << 20;

std::string howToStart(const HamlibDaemon& daemon) {
    return "start one: " + std::string(daemon.startFor) + " (" + std::string(daemon.listing) +
           " lists the models),\nor name another with " + std::string(daemon.option) + "=HOST[:PORT]";
}

class TcpDaemonLink final : public DaemonLink {
public:
    TcpDaemonLink(Network& network, const HostPort& address, const std::string& name, double timeoutSeconds,
                  const HamlibDaemon& daemon)
        : clock_(network.clock()),
          connection_(network.connect(address, name, timeoutSeconds, std::string(daemon.device) + " daemon")),
          daemon_(daemon),
          timeout_(timeoutSeconds) {}

    // Holds for one command only, as sendLine puts the limit back to the full timeout. A negative
    // time counts as zero.
    void limitNextReply(double seconds) override { limit_ = std::max(0.0, seconds); }

    void sendLine(std::string_view line) override {
        // Noted before the limit is reset below, since readLine words its timeout by it. With a
        // timeout of 5 seconds and a limit of 2, the reply is due in 2 and the next command has 5
        // again.
        limited_ = limit_ < timeout_;
        deadline_ = clock_.seconds() + std::min(timeout_, limit_);
        limit_ = timeout_;
        std::string bytes(line);
        bytes += '\n';
        try {
            // Sending draws on the same deadline as the reply, so a slow send leaves less time to
            // read.
            connection_->sendAll(bytes, deadline_);
        } catch (const WaitInterrupted&) {
            throw DaemonInterrupted();
        } catch (const FatalError& fault) {
            throw FatalError(whose() + " at " + std::string(fault.what()));
        }
    }

    std::string readLine() override {
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                // Bytes after the line end stay in the buffer for the next call, as one receive
                // may bring several lines of a reply.
                buffer_.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return line;
            }
            // One deadline for the whole reply: a byte now and then does not put it off.
            long got;
            try {
                got = connection_->receiveSome(buffer_, deadline_);
            } catch (const WaitInterrupted&) {
                throw DaemonInterrupted();
            }
            // A negative count means the deadline passed, zero that the daemon closed the
            // connection.
            if (got < 0) {
                if (limited_)
                    throw FatalError(whose() + " at " + address() + " did not answer before the time to wait was up");
                char seconds[32];
                // %g drops needless zeros: 5 is shown as "5" and 2.5 as "2.5".
                std::snprintf(seconds, sizeof seconds, "%g", timeout_);
                throw FatalError(whose() + " at " + address() + " did not answer in " + seconds + " seconds");
            }
            if (got == 0) throw FatalError(whose() + " at " + address() + " closed the connection half way");
            if (buffer_.size() > MOST_REPLY_BYTES)
                throw FatalError(whose() + " at " + address() + " sends a line without end");
        }
    }

    const std::string& address() const override { return connection_->name(); }
    const HamlibDaemon& daemon() const override { return daemon_; }

private:
    std::string whose() const { return "the " + std::string(daemon_.device) + " daemon"; }

    Clock& clock_;
    std::unique_ptr<Connection> connection_;
    // Kept by reference, so the descriptor must outlive the link; ROTCTLD and RIGCTLD last as long
    // as the program.
    const HamlibDaemon& daemon_;
    double timeout_;
    // Starts from timeout_, which must therefore stay declared above it.
    double limit_ = timeout_;
    bool limited_ = false;
    double deadline_ = 0;
    std::string buffer_;
};

}  // namespace

HostPort parseDaemonAddress(std::string_view text, const HamlibDaemon& daemon) {
    return parseHostPort(text, daemon.port, "the " + std::string(daemon.device) + "'s");
}

std::unique_ptr<DaemonLink> connectToDaemon(Network& network, const std::string& text, double timeoutSeconds,
                                            const HamlibDaemon& daemon) {
    const HostPort address = parseDaemonAddress(text, daemon);
    try {
        return std::make_unique<TcpDaemonLink>(network, address, text, timeoutSeconds, daemon);
    } catch (const WaitInterrupted&) {
        // An interruption goes on without the advice on starting a daemon, which is added to real
        // faults only.
        throw DaemonInterrupted();
    } catch (const FatalError& fault) {
        throw FatalError(std::string(fault.what()) + ";\n" + howToStart(daemon));
    }
}

std::string hamlibErrorText(int code, const HamlibDaemon& daemon) {
    static constexpr const char* TEXTS[] = {"command completed successfully",
                                            "invalid parameter",
                                            "invalid configuration",
                                            "memory shortage",
                                            "feature not implemented",
                                            "communication timed out",
                                            "IO error",
                                            "internal Hamlib error",
                                            "protocol error",
                                            nullptr,  // rejected by the device
                                            "command performed, but argument truncated",
                                            "feature not available",
                                            "target not accessible",
                                            "communication bus error",
                                            "communication bus collision",
                                            "invalid pointer",
                                            "invalid VFO",
                                            "argument out of domain",
                                            "function deprecated",
                                            "security error",
                                            "not powered on",
                                            "limit exceeded",
                                            "access denied"};
    // Hamlib's codes are negative, so -5 gives index 5, "communication timed out". Widened first
    // because negating the lowest int would overflow.
    const long long index = -static_cast<long long>(code);
    // Must come before the table lookup, whose entry 9 is null and cannot become a string.
    if (index == 9) return "command rejected by the " + std::string(daemon.device);
    // A positive code gives a negative index and falls through to the unnamed error, as does one
    // past the table's end.
    if (index >= 0 && index < static_cast<long long>(std::size(TEXTS))) return TEXTS[index];
    return "an error Hamlib does not name";
}

std::optional<int> reportOf(std::string_view line) {
    if (!line.starts_with("RPRT ")) return std::nullopt;
    line.remove_prefix(5);
    int code = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
    // The number must fill the rest of the line: "RPRT -5" gives -5, while "RPRT ", "RPRT 5x" and
    // a number too large for an int give nothing.
    if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
    return code;
}

void badReply(const DaemonLink& link, std::string_view command, std::string_view reply) {
    // Sixty bytes at most, to keep the message short when the reply is long.
    std::string shown(reply.substr(0, 60));
    std::replace(shown.begin(), shown.end(), '\t', ' ');  // dump_caps' values follow a tab
    throw FatalError("the " + std::string(link.daemon().device) + " daemon at " + link.address() + " answered '" +
                     std::string(command) + "' with '" + printableText(shown) + "', which is not what " +
                     std::string(link.daemon().program) + " says");
}

void refusedBy(const DaemonLink& link, std::string_view command, int code) {
    throw FatalError("the " + std::string(link.daemon().device) + " at " + link.address() + " refused '" +
                     std::string(command) + "': RPRT " + std::to_string(code) + ", " +
                     hamlibErrorText(code, link.daemon()));
}

double numberOf(const DaemonLink& link, std::string_view command, std::string_view line) {
    // Tested before the number is parsed, so that a refusal is told with Hamlib's reason and not
    // as an unreadable reply.
    if (const std::optional<int> code = reportOf(line)) refusedBy(link, command, *code);
    const std::optional<float> value = parseDecimal(trimBlanks(line));
    if (!value) badReply(link, command, line);
    return *value;
}

void setCommand(DaemonLink& link, const std::string& command) {
    link.sendLine(command);
    const std::string reply = link.readLine();
    const std::optional<int> code = reportOf(reply);
    // badReply does not return, so the code is there to read on the next line.
    if (!code) badReply(link, command, reply);
    if (*code != 0) refusedBy(link, command, *code);
}

}  // namespace beamheading
