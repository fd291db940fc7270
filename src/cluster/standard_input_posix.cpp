#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "net/tcp_connection.h"
#include "standard_input.h"
#include "text/ending_signals.h"

namespace beamheading {

long readStandardInput(std::string& into, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return -1;
        pollfd wait{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready < 0 && errno == EINTR) {
            if (notedEndingSignal() != 0) throw WaitInterrupted();
            continue;
        }
        if (ready == 0) continue;
        char block[1 << 16];
        const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            if (notedEndingSignal() != 0) throw WaitInterrupted();
            continue;
        }
        if (got < 0) throw FatalError(std::string("cannot read the spots from standard input (") + std::strerror(errno) + ")");
        into.append(block, static_cast<std::size_t>(got));
        return got;
    }
}

}  // namespace beamheading
