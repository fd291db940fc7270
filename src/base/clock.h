#pragma once
// The clock: the time of day in UTC, a steady count of seconds for waits,
// and sleeping. One real clock, and stand-ins for the tests, where a wait of
// minutes takes none and the time of day is what the test says.

#include <chrono>
#include <cstdint>

namespace beamheading {

struct Clock {
    virtual ~Clock() = default;
    /// Seconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t utcSeconds() = 0;
    /// Seconds from any fixed start, never set back.
    virtual double seconds() = 0;
    /// Waits so long; a signal ends the wait early.
    virtual void sleep(double seconds) = 0;
};

/// The system's clock.
Clock& systemClock();

/// A moment in seconds of the system's clock as the steady clock's time:
/// the system's Clock::seconds counts the steady clock's own.
inline std::chrono::steady_clock::time_point steadyTimeOf(double seconds) {
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace beamheading
