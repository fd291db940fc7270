/*
 * Reads the time of day and the steady count from separate clocks, so setting the system's time
 * does not disturb waits.
 */
#include <time.h>

#include <chrono>
#include <cmath>

#include "clock.h"

namespace beamheading {

namespace {

class SystemClock final : public Clock {
public:
    std::int64_t utcSeconds() override { return static_cast<std::int64_t>(::time(nullptr)); }
    double seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void sleep(double seconds) override {
        // Written so that NaN returns here too.
        if (!(seconds > 0)) return;
        // 1.25 becomes 1 s and 250,000,000 ns; nanosleep refuses a full billion.
        const timespec wait{static_cast<time_t>(seconds), static_cast<long>(std::fmod(seconds, 1.0) * 1e9)};
        nanosleep(&wait, nullptr);  // a signal ends it early: its flag is seen at once
    }
};

}  // namespace

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace beamheading
