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

/// Another clock's steady count and sleeps, with its time of day set to
/// `start` at the moment this one is made: a recorded stream replayed as
/// though it were heard then, the time running on as it does.
class ClockSetTo final : public Clock {
public:
    ClockSetTo(Clock& inner, std::int64_t start) : inner_(inner), start_(start), from_(inner.seconds()) {}
    std::int64_t utcSeconds() override { return start_ + static_cast<std::int64_t>(inner_.seconds() - from_); }
    double seconds() override { return inner_.seconds(); }
    void sleep(double seconds) override { inner_.sleep(seconds); }

private:
    Clock& inner_;
    std::int64_t start_;
    double from_;
};

/// A moment in seconds of the system's clock as the steady clock's time:
/// the system's Clock::seconds counts the steady clock's own.
inline std::chrono::steady_clock::time_point steadyTimeOf(double seconds) {
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace beamheading
