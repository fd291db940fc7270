#include "ending_signals.h"

#include <csignal>

namespace beamheading {

EndingSignalsCaught::EndingSignalsCaught(void (*handler)(int)) {
    struct sigaction caught {};
    caught.sa_handler = handler;
    sigemptyset(&caught.sa_mask);
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) sigaction(ENDING_SIGNALS[i], &caught, &saved_[i]);
}

EndingSignalsCaught::~EndingSignalsCaught() {
    for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) sigaction(ENDING_SIGNALS[i], &saved_[i], nullptr);
}

void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace beamheading
