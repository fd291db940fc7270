#pragma once
// The signals that end the program (SIGTERM, SIGHUP, SIGINT), caught for a
// while by whatever must be undone first: a print job cancelled, a save's
// temporary file removed, a rotator stopped. Then the program ends as the
// signal would have ended it.

#include <signal.h>

#include <iterator>

namespace beamheading {

inline constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

/// While it lives, the ending signals go to `handler`; then they do again
/// what they did before.
class EndingSignalsCaught {
public:
    explicit EndingSignalsCaught(void (*handler)(int));
    ~EndingSignalsCaught();
    EndingSignalsCaught(const EndingSignalsCaught&) = delete;
    EndingSignalsCaught& operator=(const EndingSignalsCaught&) = delete;

private:
    struct sigaction saved_[std::size(ENDING_SIGNALS)]{};
};

/// Ends the program by `signal`, its default action restored (safe in a
/// signal handler).
void endBySignal(int signal);

}  // namespace beamheading
