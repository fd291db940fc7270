/*
 * Swaps in a handler for the ending signals and later restores the saved actions; the noting
 * functions share one flag.
 */
#include "ending_signals.h"

#include <csignal>

namespace beamheading {

namespace {

volatile std::sig_atomic_t noted = 0;

}  // namespace

extern "C" void noteEndingSignal(int signal) { noted = signal; }
int notedEndingSignal() { return noted; }
void clearNotedEndingSignal() { noted = 0; }

EndingSignalsCaught::EndingSignalsCaught(void (*handler)(int)) {
    struct sigaction caught {};
    caught.sa_handler = handler;
    sigemptyset(&caught.sa_mask);
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
        // The first call only reads the old action; skipping leaves caught_ false, so the
        // destructor won't touch that signal.
        if (sigaction(ENDING_SIGNALS[i], nullptr, &saved_[i]) != 0 || saved_[i].sa_handler == SIG_IGN) continue;
        caught_[i] = sigaction(ENDING_SIGNALS[i], &caught, nullptr) == 0;
    }
}

EndingSignalsCaught::~EndingSignalsCaught() {
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
        if (caught_[i]) sigaction(ENDING_SIGNALS[i], &saved_[i], nullptr);
    }
}

void endBySignal(int signal) {
    // Raised inside its own handler, the signal stays blocked until that handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace beamheading
