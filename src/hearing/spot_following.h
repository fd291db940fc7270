#pragma once
// The beam and the radio sent to spots as they come (spots --turn,
// --tune): not more often than the hold, the beam not for a heading where
// it points already and read while it turns, the radio never while the
// operator transmits (its tune waits until the PTT is off). What happens
// is said on the console, each under its spot's line.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "bands/band_plan.h"
#include "base/clock.h"
#include "console/console.h"
#include "net/tcp_connection.h"
#include "radio/rigctld_client.h"
#include "rotator/rotctld_client.h"

namespace beamheading {

struct FollowDevices {
    Console& console;
    Network& network;
    Clock& clock;
    std::function<void(const std::string&)> note;  // on standard error; the stream goes on
};

struct FollowSettings {
    bool turn = false, tune = false;
    double holdSeconds = 60;   // at most one turn, and one tune, so often
    double tolerance = 2;      // the beam is there when this near
    double waitSeconds = 180;  // the most a turn is watched
    std::string rotatorAddress, rigAddress;
};

/// When nothing is due.
inline constexpr double NEVER = std::numeric_limits<double>::infinity();

class SpotTurner {
public:
    SpotTurner(const FollowDevices& devices, const FollowSettings& settings) : devices_(devices), settings_(settings) {}

    /// The note of the spot's line when the beam is sent to it.
    std::string follow(double heading);
    /// When the rotator should next be read; never while it is at rest.
    double nextLook() const;
    /// Reads the turning rotator, briefly; once it has come to rest, says
    /// where it points.
    void look();
    /// A turn sent is stopped, and where the beam stopped read.
    void stop();
    /// Where the beam stopped, once stop() has read it.
    std::optional<double> stopped() const { return stopped_; }

private:
    const FollowDevices& devices_;
    const FollowSettings settings_;
    std::unique_ptr<RotatorLink> link_;
    std::optional<double> pointing_;
    std::optional<double> lastSeen_;
    std::optional<double> stopped_;
    double lastTurn_ = 0;
    double lastLook_ = 0;
    bool turned_ = false;
    bool turning_ = false;
};

class SpotTuner {
public:
    SpotTuner(const FollowDevices& devices, const FollowSettings& settings) : devices_(devices), settings_(settings) {}

    /// The note of the spot's line: tuned to it, or waiting for the PTT.
    std::string follow(double kilohertz, const Mode& mode);
    /// When a waiting tune should be tried again.
    double nextTry() const;
    /// Tries a waiting tune again; says so when done.
    void retry();

private:
    void skip(const FatalError& fault);
    bool tryTune();
    std::string tunedText() const;

    struct Tune {
        double kilohertz;
        std::string mode;
    };
    const FollowDevices& devices_;
    const FollowSettings settings_;
    std::unique_ptr<RigLink> link_;
    std::optional<Tune> waiting_;
    Tune tunedTo_{};
    double lastTune_ = 0;
    double lastTry_ = 0;
    bool tuned_ = false;
};

}  // namespace beamheading
