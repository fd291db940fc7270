/*
 * Waits for a descriptor with poll, then makes one read; whatever ends a poll without data leads
 * back to the top, where the time left is worked out afresh from the fixed deadline.
 */
#include "descriptor_wait_posix.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ending_signals.h"
#include "fatal_error.h"

namespace beamheading {

long readWithin(int fd, std::string& into, std::chrono::steady_clock::time_point deadline, const std::string& what) {
    for (;;) {
        // Rounded up, so that 0.4 ms left waits 1 ms instead of counting as passed.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return -1;
        pollfd wait{fd, POLLIN, 0};
        // poll takes an int, so long waits go in slices of a minute at most.
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (ready < 0 && errno == EINTR) {
            if (notedEndingSignal() != 0) throw WaitInterrupted();
            continue;
        }
        if (ready < 0) throw FatalError("cannot wait for " + what + " (" + systemErrorText(errno) + ")");
        if (ready == 0) continue;
        char block[1 << 16];
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            if (notedEndingSignal() != 0) throw WaitInterrupted();
            continue;
        }
        // A connection reset by the peer is reported as a plain end.
        if (got < 0 && errno == ECONNRESET) return 0;
        if (got < 0) throw FatalError("cannot read from " + what + " (" + systemErrorText(errno) + ")");
        into.append(block, static_cast<std::size_t>(got));
        return got;
    }
}

}  // namespace beamheading
