#pragma once
// A face of the program run to its end: whatever it throws is said on
// standard error after what is left on the screen has gone out, and is the
// program's exit status.

#include <exception>
#include <new>
#include <string>

#include "base/fatal_error.h"
#include "console.h"
#include "terminal_devices.h"

namespace beamheading {

/// What is left on the screen goes out, if it can (with a line end, when a
/// dialogue's line is open), then the message; the exit status, 1.
int endWithFailure(Console& console, const std::string& message, bool endOpenLine);

/// Runs `work`, the screen flushed after it: 0, or 1 with the failure said.
template <typename Work>
int runGuarded(Console& console, bool endOpenLine, Work&& work) {
    try {
        work();
        flushConsole(console);
        return 0;
    } catch (const FatalError& failure) {
        return endWithFailure(console, failure.what(), endOpenLine);
    } catch (const std::bad_alloc&) {
        return endWithFailure(console, "out of memory; nothing that was saved is lost", endOpenLine);
    } catch (const std::exception& failure) {
        return endWithFailure(console, std::string("internal error: ") + failure.what(), endOpenLine);
    }
}

}  // namespace beamheading
