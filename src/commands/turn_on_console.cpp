/*
 * Runs turnBeam with two callbacks, one redrawing a progress line in place and one reporting a
 * stop by signal, then prints the outcome. Without settings.wait it reports the heading sent and
 * returns, with no check of arrival.
 */
#include "turn_on_console.h"

#include <cmath>

#include "base/fatal_error.h"
#include "numbers/number_text.h"

namespace beamheading {

namespace {

std::string degrees(double value) { return oneDecimalText(headingToTenth(value)); }

}  // namespace

void turnOnConsole(Console& console, bool terminal, RotatorLink& link, Clock& clock, double heading,
                   const TurnSettings& asked) {
    // A copy, since stoppedBySignal is replaced here, whatever the caller had put in it. The
    // callback holds references to this call's arguments, so it must not outlive the call.
    TurnSettings settings = asked;
    settings.stoppedBySignal = [&](double stopped) {
        // Seventy blanks cover the progress line, which takes 66 columns with three-digit
        // headings.
        if (terminal) console.screen.write("\r" + std::string(70, ' ') + "\r");
        printLine(console, "Stopped by a signal: the beam points at " + degrees(stopped) + " degrees (asked " +
                               degrees(heading) + ").");
        flushConsole(console);
    };
    const auto progress = [&](double now, double target) {
        if (!terminal) return;
        // The shorter way round, whichever way the rotator travels: from 350 to 10 is 20.
        const double toGo = std::fabs(std::remainder(target - now, 360.0));
        // The trailing blanks wipe what a longer line left, as when 10.0 becomes 9.9.
        console.screen.write("\rThe beam points at " + degrees(now) + " degrees, turning to " + degrees(target) + ", " +
                             degrees(toGo) + " to go   ");
        console.screen.flush();
    };
    const TurnOutcome outcome = turnBeam(link, clock, heading, settings, progress);
    if (terminal && settings.wait) console.screen.write("\r" + std::string(70, ' ') + "\r");
    if (!settings.wait) {
        printLine(console, "The beam is sent to " + degrees(heading) + " degrees (it points at " +
                               degrees(outcome.azimuth) + " now).");
        flushConsole(console);
        return;
    }
    const std::string closing =
        "The beam points at " + degrees(outcome.azimuth) + " degrees (asked " + degrees(heading) + ").";
    // Printed and flushed before the throw below, so a turn that falls short still gets its
    // closing line.
    printLine(console, closing);
    flushConsole(console);
    if (!outcome.arrived) {
        throw FatalError("the beam stopped at " + degrees(outcome.azimuth) + " degrees, short of " + degrees(heading) +
                         ": " + outcome.why);
    }
}

}  // namespace beamheading
