#include "turning.h"

#include <signal.h>
#include <time.h>

#include <chrono>
#include <cmath>
#include <csignal>

#include "rotctld_client.h"
#include "text/ending_signals.h"
#include "text/fatal_error.h"

namespace beamheading {

namespace {

volatile std::sig_atomic_t endingSignal = 0;

extern "C" void noteEndingSignal(int signal) { endingSignal = signal; }

// While the beam turns, the ending signals are caught and noted; then the
// rotator is stopped and the program ends by the signal.
class StopOnSignal {
public:
    StopOnSignal() : caught_(noteEndingSignal) {}

    /// After a signal: the rotator stopped, then the end the signal asks for.
    void endIfSignalled(RotatorLink& link) {
        const int signal = endingSignal;
        if (signal == 0) return;
        try {
            stopRotator(link);
        } catch (const FatalError&) {
            // The daemon may be what failed; the program ends all the same.
        }
        endBySignal(signal);
    }

private:
    EndingSignalsCaught caught_;
};

double degreesApart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

}  // namespace

TurnOutcome turnBeam(RotatorLink& link, Clock& clock, double heading, const TurnSettings& settings,
                     const std::function<void(double now, double target)>& progress) {
    const AzimuthRange range = azimuthRangeOf(link);
    double current = beamAzimuth(link);
    const std::optional<double> target = azimuthFor(heading, range, current);
    if (!target) {
        char text[128];
        std::snprintf(text, sizeof text, "the rotator can't reach %.1f degrees: it turns from %.1f to %.1f", heading,
                      range.least, range.most);
        throw FatalError(text);
    }
    endingSignal = 0;
    StopOnSignal stopOnSignal;
    sendAzimuth(link, *target);
    if (!settings.wait) return {headingOfAzimuth(current), *target, false, "not waited for (--no-wait)"};
    const double start = clock.seconds();
    double lastMove = start;
    for (;;) {
        stopOnSignal.endIfSignalled(link);
        clock.sleep(settings.pollSeconds);
        stopOnSignal.endIfSignalled(link);
        const double now = beamAzimuth(link);
        if (progress) progress(headingOfAzimuth(now), heading);
        if (std::fabs(now - *target) <= settings.tolerance) return {headingOfAzimuth(now), *target, true, ""};
        const double time = clock.seconds();
        if (degreesApart(now, current) > 0.05) {
            lastMove = time;
            current = now;
        }
        if (time - lastMove >= settings.stallSeconds) {
            return {headingOfAzimuth(now), *target, false, "it stopped moving short of the heading"};
        }
        if (time - start >= settings.waitSeconds) {
            stopRotator(link);
            return {headingOfAzimuth(now), *target, false, "the time to wait was up, and it was stopped"};
        }
    }
}

}  // namespace beamheading
