#include "ending_signals.h"

#include <atomic>

namespace beamheading {

namespace {

// Set by a signal handler, or on Windows by the console's control handler,
// which runs on a thread of its own: an atomic is safe for both.
std::atomic<int> noted{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

extern "C" void noteEndingSignal(int signal) { noted.store(signal); }
int notedEndingSignal() { return noted.load(); }
void clearNotedEndingSignal() { noted.store(0); }

}  // namespace beamheading
