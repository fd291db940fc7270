#include "turning.h"

#include <cmath>
#include <cstdio>

#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "rotctld_client.h"

namespace beamheading {

namespace {

// How long the stop and the last look at the beam may take when a turn ends
// early, and how long a rotator is given to come to rest at the end.
constexpr double STOP_SECONDS = 2;
constexpr double SETTLE_SECONDS = 5;

double degreesApart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

std::string degreesText(double azimuth) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", headingOfAzimuth(azimuth));
    return text;
}

// There: within the tolerance of the azimuth sent; or, for a daemon that
// reports outside its own range (0 to 360 on a rotator of -180 to 180), of
// the same heading.
bool isThere(double azimuth, double target, const AzimuthRange& range, double tolerance) {
    if (std::fabs(azimuth - target) <= tolerance) return true;
    const bool outside = azimuth < range.least - 1e-9 || azimuth > range.most + 1e-9;
    return outside && degreesApart(azimuth, target) <= tolerance;
}

// The rotator told to stop and asked where it is, each within a short wait,
// as far as the connection still stands; where it was last seen otherwise.
double stopAndLook(RotatorLink& link, double lastSeen) {
    try {
        link.limitNextReply(STOP_SECONDS);
        stopRotator(link);
        link.limitNextReply(STOP_SECONDS);
        return beamAzimuth(link);
    } catch (const FatalError&) {
        return lastSeen;  // the daemon may be what failed
    }
}

// Where the beam comes to rest: asked again until two looks agree.
double settledAzimuth(RotatorLink& link, Clock& clock, const TurnSettings& settings, double seen) {
    const double start = clock.seconds();
    while (clock.seconds() - start < SETTLE_SECONDS) {
        clock.sleep(settings.pollSeconds);
        const double again = beamAzimuth(link);
        if (degreesApart(again, seen) <= 0.05) return again;
        seen = again;
    }
    return seen;
}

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
    // While the beam turns, the ending signals are noted, and the waits for
    // the daemon end at once: the rotator is stopped, where it stopped is
    // said, and the program ends by the signal.
    clearNotedEndingSignal();
    const EndingSignalsCaught caught(noteEndingSignal);
    double seen = current;
    const auto endBySignalNoted = [&] {
        const int signal = notedEndingSignal();
        const double stopped = stopAndLook(link, seen);
        if (settings.stoppedBySignal) settings.stoppedBySignal(headingOfAzimuth(stopped));
        endBySignal(signal);
    };
    try {
        sendAzimuth(link, *target);
        if (!settings.wait) return {headingOfAzimuth(current), *target, false, "not waited for (--no-wait)"};
        const double start = clock.seconds();
        double lastMove = start;
        for (;;) {
            if (notedEndingSignal() != 0) endBySignalNoted();
            clock.sleep(settings.pollSeconds);
            if (notedEndingSignal() != 0) endBySignalNoted();
            // The wait bounds the whole turn, a slow reply included.
            link.limitNextReply(std::max(0.1, settings.waitSeconds - (clock.seconds() - start)));
            const double now = beamAzimuth(link);
            seen = now;
            if (progress) progress(headingOfAzimuth(now), heading);
            if (isThere(now, *target, range, settings.tolerance)) {
                return {headingOfAzimuth(settledAzimuth(link, clock, settings, now)), *target, true, ""};
            }
            const double time = clock.seconds();
            if (degreesApart(now, current) > 0.05) {
                lastMove = time;
                current = now;
            }
            if (time - lastMove >= settings.stallSeconds) {
                return {headingOfAzimuth(stopAndLook(link, now)), *target, false,
                        "it stopped moving short of the heading, and was told to stop"};
            }
            if (time - start >= settings.waitSeconds) {
                return {headingOfAzimuth(stopAndLook(link, now)), *target, false,
                        "the time to wait was up, and it was stopped"};
            }
        }
    } catch (const RotatorInterrupted&) {
        endBySignalNoted();
        throw;
    } catch (const FatalError& fault) {
        // A reply late or garbled, the connection closed: stopped where it still stands.
        const double stopped = stopAndLook(link, seen);
        throw FatalError(std::string(fault.what()) + ";\nthe rotator was told to stop; the beam was last seen at " +
                         degreesText(stopped) + " degrees");
    }
}

}  // namespace beamheading
