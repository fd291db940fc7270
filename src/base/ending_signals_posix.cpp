/*
 * Catches the signals in ENDING_SIGNALS for as long as an EndingSignalsCaught object lives: the
 * constructor saves each earlier disposition and the destructor puts it back. The free functions
 * stand apart from that state and change the process's dispositions or the calling thread's mask
 * directly.
 */
#include "ending_signals_posix.h"

#include <pthread.h>

#include <csignal>
#include <iterator>

#include "ending_signals.h"

namespace beamheading {

struct EndingSignalsCaught::Saved {
    struct sigaction before[std::size(ENDING_SIGNALS)]{};
    bool caught[std::size(ENDING_SIGNALS)]{};
};

EndingSignalsCaught::EndingSignalsCaught(void (*handler)(int)) : saved_(std::make_unique<Saved>()) {
    struct sigaction caught {};
    caught.sa_handler = handler;
    sigemptyset(&caught.sa_mask);
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
        // With a null new action, sigaction only reads the current one. A signal already ignored,
        // as nohup leaves SIGHUP, stays ignored.
        if (sigaction(ENDING_SIGNALS[i], nullptr, &saved_->before[i]) != 0 || saved_->before[i].sa_handler == SIG_IGN)
            continue;
        saved_->caught[i] = sigaction(ENDING_SIGNALS[i], &caught, nullptr) == 0;
    }
}

EndingSignalsCaught::~EndingSignalsCaught() {
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
        if (saved_->caught[i]) sigaction(ENDING_SIGNALS[i], &saved_->before[i], nullptr);
    }
}

void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // in a handler, delivered as the handler returns
}

void keepEndingSignalsFromThisThread() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : ENDING_SIGNALS) sigaddset(&signals, signal);
    // Threads this one starts afterwards inherit the blocked set.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

void ignoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace beamheading
