#pragma once
// The signals that end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT and
// SIGPIPE), caught for a while by whatever must be undone first: a print job
// cancelled, a save's temporary file removed, a rotator stopped. Then the
// program ends as the signal would have ended it. A signal that was ignored
// when the program started (nohup, a shell's background job) stays ignored:
// it ends nothing, so nothing is undone for it.

#include <signal.h>

#include <iterator>

namespace beamheading {

inline constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE};

/// While it lives, the ending signals not ignored go to `handler`; then they
/// do again what they did before.
class EndingSignalsCaught {
public:
    explicit EndingSignalsCaught(void (*handler)(int));
    ~EndingSignalsCaught();
    EndingSignalsCaught(const EndingSignalsCaught&) = delete;
    EndingSignalsCaught& operator=(const EndingSignalsCaught&) = delete;

private:
    struct sigaction saved_[std::size(ENDING_SIGNALS)]{};
    bool caught_[std::size(ENDING_SIGNALS)]{};
};

/// A handler that only notes the signal, for work that stops on its own
/// terms (a turning rotator is stopped first): notedEndingSignal() says
/// which came, 0 for none, until clearNotedEndingSignal().
extern "C" void noteEndingSignal(int signal);
int notedEndingSignal();
void clearNotedEndingSignal();

/// Ends the program by `signal`, its default action restored (safe in a
/// signal handler).
void endBySignal(int signal);

}  // namespace beamheading
