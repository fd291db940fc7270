#pragma once
// The signals that end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT and
// SIGPIPE), caught for a while by whatever must be undone first: a print job
// cancelled, a save's temporary file removed, a rotator stopped. Then the
// program ends as the signal would have ended it. A signal that was ignored
// when the program started (nohup, a shell's background job) stays ignored:
// it ends nothing, so nothing is undone for it.
//
// On Windows the console's control handler stands for the signals: Ctrl-C
// comes as SIGINT, Ctrl-Break as SIGBREAK, and closing the window, logging
// off or shutting down as SIGTERM (ending_signals_windows.cpp).

#include <csignal>
#include <memory>

#include "fatal_error.h"

namespace beamheading {

/// While it lives, the ending signals not ignored go to `handler`; then they
/// do again what they did before.
class EndingSignalsCaught {
public:
    explicit EndingSignalsCaught(void (*handler)(int));
    ~EndingSignalsCaught();
    EndingSignalsCaught(const EndingSignalsCaught&) = delete;
    EndingSignalsCaught& operator=(const EndingSignalsCaught&) = delete;

private:
    struct Saved;  // what the signals did before
    std::unique_ptr<Saved> saved_;
};

/// A handler that only notes the signal, for work that stops on its own
/// terms (a turning rotator is stopped first): notedEndingSignal() says
/// which came, 0 for none, until clearNotedEndingSignal().
extern "C" void noteEndingSignal(int signal);
int notedEndingSignal();
void clearNotedEndingSignal();

/// A wait cut short by a noted ending signal.
struct WaitInterrupted : FatalError {
    WaitInterrupted() : FatalError("interrupted by a signal") {}
};

/// Ends the program by `signal`, its default action restored (safe in a
/// signal handler, where it ends the program as the handler returns).
void endBySignal(int signal);

/// The ending signals are not delivered to the calling thread (a worker's,
/// which only reads): they go to the loop that undoes what must be undone.
/// Windows' control handler has a thread of its own: nothing to do there.
void keepEndingSignalsFromThisThread();

/// A write to a pipe whose reader has gone fails (EPIPE) instead of ending
/// the program, for the interactive program (POSIX; nothing else needs it).
void ignoreBrokenPipes();

/// A write past the file size limit (ulimit -f) fails (EFBIG), as a full
/// disk does, instead of ending the program by SIGXFSZ halfway through a
/// record: the writer then cuts the file back and says so (POSIX).
void ignoreFileSizeLimitSignal();

}  // namespace beamheading
