#include "rotator_link.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/fatal_error.h"
#include "net/tcp_connection.h"

namespace beamheading {

namespace {

std::string howToStart() {
    return "start one: rotctld -m MODEL -r DEVICE (rotctl -l lists the models),\n"
           "or name another with --rotator=HOST[:PORT]";
}

class TcpRotatorLink final : public RotatorLink {
public:
    TcpRotatorLink(const HostPort& address, const std::string& name, double timeoutSeconds)
        : connection_(address, name, timeoutSeconds, "rotator daemon"), timeout_(timeoutSeconds) {}

    void limitNextReply(double seconds) override { limit_ = std::max(0.0, seconds); }

    void sendLine(std::string_view line) override {
        limited_ = limit_ < timeout_;
        deadline_ = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                        std::chrono::duration<double>(std::min(timeout_, limit_)));
        limit_ = timeout_;
        std::string bytes(line);
        bytes += '\n';
        try {
            connection_.sendAll(bytes);
        } catch (const FatalError& fault) {
            throw FatalError("the rotator daemon at " + std::string(fault.what()));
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
            long got;
            try {
                got = connection_.receiveSome(buffer_, deadline_);
            } catch (const WaitInterrupted&) {
                throw RotatorInterrupted();
            }
            if (got < 0) {
                if (limited_)
                    throw FatalError("the rotator daemon at " + address() +
                                     " did not answer before the time to wait was up");
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%g", timeout_);
                throw FatalError("the rotator daemon at " + address() + " did not answer in " + seconds + " seconds");
            }
            if (got == 0) throw FatalError("the rotator daemon at " + address() + " closed the connection half way");
            if (buffer_.size() > (1 << 20)) {
                throw FatalError("the rotator daemon at " + address() + " sends a line without end");
            }
        }
    }

    const std::string& address() const override { return connection_.name(); }

private:
    using Steady = std::chrono::steady_clock;
    TcpConnection connection_;
    double timeout_;
    double limit_ = timeout_;
    bool limited_ = false;
    Steady::time_point deadline_ = Steady::now();
    std::string buffer_;
};

}  // namespace

RotatorAddress parseRotatorAddress(std::string_view text) {
    const HostPort address = parseHostPort(text, ROTCTLD_PORT, "the rotator's");
    return {address.host, address.port};
}

std::unique_ptr<RotatorLink> connectToRotator(const std::string& text, double timeoutSeconds) {
    const HostPort address = parseHostPort(text, ROTCTLD_PORT, "the rotator's");
    try {
        return std::make_unique<TcpRotatorLink>(address, text, timeoutSeconds);
    } catch (const WaitInterrupted&) {
        throw;
    } catch (const FatalError& fault) {
        throw FatalError(std::string(fault.what()) + ";\n" + howToStart());
    }
}

}  // namespace beamheading
