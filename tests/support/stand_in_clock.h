#pragma once
// A clock for the tests: its time of day is what the test sets, and a sleep
// takes no time but moves the clock on by as long.

#include <cstdint>

#include "base/clock.h"

namespace beamheading::testing {

class StandInClock final : public Clock {
public:
    explicit StandInClock(std::int64_t utc = 1'797'897'600) : utc_(utc) {}  // 2026-12-22 00:00 UTC
    std::int64_t utcSeconds() override { return utc_ + static_cast<std::int64_t>(steady_); }
    double seconds() override { return steady_; }
    void sleep(double seconds) override {
        if (seconds > 0) steady_ += seconds;
        ++sleeps_;
    }
    int sleeps() const { return sleeps_; }

private:
    std::int64_t utc_;
    double steady_ = 0;
    int sleeps_ = 0;
};

}  // namespace beamheading::testing
