#include <windows.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "clock.h"
#include "ending_signals.h"

namespace beamheading {

namespace {

class SystemClock final : public Clock {
public:
    std::int64_t utcSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }
    double seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void sleep(double seconds) override {
        // No signal cuts a Sleep short: the wait is taken in slices and ends
        // at the first one after Ctrl-C was noted.
        const double end = this->seconds() + seconds;
        for (double left = seconds; left > 0 && notedEndingSignal() == 0; left = end - this->seconds()) {
            Sleep(static_cast<DWORD>(std::clamp(left * 1000, 1.0, 50.0)));
        }
    }
};

}  // namespace

Clock& systemClock() {
    static SystemClock clock;
    return clock;
}

}  // namespace beamheading
