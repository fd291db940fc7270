/*
 * Sends the beam and the radio after spots: one class drives the rotator, the other the rig, each
 * over a link opened when first needed and then kept. A spot's follow() returns the note for its
 * line, or an empty string when nothing is done. The caller then waits for nextLook() and
 * nextTry() before calling look() and retry(), which print a line of their own once the turn or
 * the tune is done. A fault of the rig costs one spot its tune, while a fault of the rotator in
 * follow() or look() goes on to the caller.
 */
#include "spot_following.h"

#include <cmath>

#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "hamlib/daemon_link.h"
#include "numbers/number_text.h"
#include "rotator/turning.h"

namespace beamheading {

namespace {

constexpr double POLL_SECONDS = 1;   // a turning rotator is read so often, between spots
constexpr double REPLY_SECONDS = 2;  // the most a reading between spots may hold the stream

std::string degrees(double heading) { return oneDecimalText(headingToTenth(heading)); }

}  // namespace

std::string SpotTurner::follow(double heading) {
    if (!settings_.turn) return "";
    const double now = devices_.clock.seconds();
    // The hold runs from the last turn sent, and a spot within it is dropped, not queued: with 60
    // seconds, a turn at 100 bars another until 160. turned_ is asked first because lastTurn_ is 0
    // before any turn.
    if (turned_ && now - lastTurn_ < settings_.holdSeconds) return "";
    // The shorter way round the circle: from 359 to 1 the remainder of -358 is 2, not 358.
    // pointing_ is the heading last asked for, not one read back.
    if (pointing_ && std::fabs(std::remainder(heading - *pointing_, 360.0)) <= settings_.tolerance) return "";
    if (!link_) link_ = connectToRotator(settings_.rotatorAddress, 5, devices_.network);
    TurnSettings turn;
    turn.wait = false;
    turn.tolerance = settings_.tolerance;
    turnBeam(*link_, devices_.clock, heading, turn, {});
    // Set only after turnBeam() returns: when it throws, the old heading and hold stand.
    pointing_ = heading;
    lastTurn_ = now;
    lastLook_ = now;
    // A reading of the turn before must not count as the first of the two equal looks.
    lastSeen_.reset();
    turned_ = true;
    turning_ = true;
    return "turning the beam to " + degrees(heading) + " degrees";
}

double SpotTurner::nextLook() const { return turning_ ? lastLook_ + POLL_SECONDS : NEVER; }

void SpotTurner::look() {
    if (!turning_ || devices_.clock.seconds() < nextLook()) return;
    lastLook_ = devices_.clock.seconds();
    link_->limitNextReply(REPLY_SECONDS);
    const double now = headingOfAzimuth(beamAzimuth(*link_));
    // At rest: two looks a second apart the same (there, or stopped short).
    const bool still = lastSeen_ && std::fabs(std::remainder(now - *lastSeen_, 360.0)) <= 0.05;
    lastSeen_ = now;
    // The first look has nothing to compare with, so rest is found at the second look at the
    // earliest; past waitSeconds the heading is reported even if the beam still moves.
    if (!still && lastLook_ - lastTurn_ < settings_.waitSeconds) return;
    turning_ = false;
    printLine(devices_.console,
              "      the beam points at " + degrees(now) + " degrees (asked " + degrees(*pointing_) + ")");
    flushConsole(devices_.console);
}

void SpotTurner::stop() {
    if (!link_ || !turned_) return;
    try {
        link_->limitNextReply(REPLY_SECONDS);
        stopRotator(*link_);
        link_->limitNextReply(REPLY_SECONDS);
        stopped_ = headingOfAzimuth(beamAzimuth(*link_));
    } catch (const FatalError&) {
        // The daemon may be what failed; the program ends all the same.
    }
}

std::string SpotTuner::follow(double kilohertz, const Mode& mode) {
    if (!settings_.tune) return "";
    const double now = devices_.clock.seconds();
    if (tuned_ && now - lastTune_ < settings_.holdSeconds) return "";
    // A spot still waiting for the PTT is replaced here, so the newest one is tuned.
    waiting_ = {kilohertz, std::string(hamlibModeOf(mode, kilohertz))};
    try {
        return tryTune() ? tunedText() : "the radio transmits: tuning once it is done";
    } catch (const DaemonInterrupted&) {
        throw;
    } catch (const FatalError& fault) {
        skip(fault);
        return "";
    }
}

double SpotTuner::nextTry() const { return waiting_ ? lastTry_ + POLL_SECONDS : NEVER; }

void SpotTuner::retry() {
    if (!waiting_ || devices_.clock.seconds() < nextTry()) return;
    try {
        if (!tryTune()) return;
    } catch (const DaemonInterrupted&) {
        throw;
    } catch (const FatalError& fault) {
        skip(fault);
        return;
    }
    printLine(devices_.console, "      " + tunedText());
    flushConsole(devices_.console);
}

// One rig fault ends no stream that runs unattended: said, that spot's
// tune dropped, the next spot tried afresh.
void SpotTuner::skip(const FatalError& fault) {
    // With an ending signal noted the fault goes on to the caller, as the stream is to end anyway.
    if (notedEndingSignal() != 0) throw fault;
    waiting_.reset();
    link_.reset();
    devices_.note(std::string(fault.what()) + ";\nthat spot is not tuned, the next is tried");
}

bool SpotTuner::tryTune() {
    lastTry_ = devices_.clock.seconds();
    if (!link_) link_ = connectToRig(settings_.rigAddress, 5, devices_.network);
    link_->limitNextReply(REPLY_SECONDS);
    // Asked before anything is set; on false waiting_ stays, and nextTry() falls due a second
    // later.
    if (isTransmitting(*link_)) return false;
    setFrequency(*link_, waiting_->kilohertz);
    setMode(*link_, waiting_->mode);
    // Kept apart because tunedText() is called after waiting_ is emptied.
    tunedTo_ = *waiting_;
    waiting_.reset();
    tuned_ = true;
    lastTune_ = devices_.clock.seconds();
    return true;
}

std::string SpotTuner::tunedText() const {
    return "the radio tuned to " + oneDecimalText(tunedTo_.kilohertz) + " kHz " + tunedTo_.mode;
}

}  // namespace beamheading
