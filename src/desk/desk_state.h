#pragma once
// The desk's state: the station, the latest spots, where the antenna points
// and the radio is, the solar figures, the minute; and the events that tell
// a browser what changed, each one JSON object. One loop changes it; the
// server only reads it and hands the events on.
//
// Everything a page shows is worked out here or below (the entity, the
// beam, the sun, the map's coordinates): the page does no geodesy.

#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace beamheading {

/// A place as the desk shows it: a spot's entity, or an answer of the box.
struct DeskPlace {
    std::string name;    // the entity, or the place typed
    std::string prefix;  // the entity's primary prefix, or empty
    bool located = false;
    double heading = 0;  // short path, as shown (0 to 359.9)
    double longHeading = 0;
    double distanceMiles = 0, longDistanceMiles = 0;
    double distanceKm = 0, longDistanceKm = 0;
    bool onMap = true;          // inside the map's rim
    double mapX = 0, mapY = 0;  // where it lies on /map.svg
    std::string sunThere;       // "day", "grey", "night"
    std::string sunHere;
};

struct DeskSpot {
    long id = 0;
    std::string time;  // "12:34", UTC
    double kilohertz = 0;
    std::string band, mode, call, spotter, comment;
    std::optional<double> splitKilohertz;  // where the DX listens, from the comment
    bool watched = false;                  // its call is one the operator watches for
    std::string area;                      // its call's area ("Australia, Western Australia"), or empty
    std::string status;  // "new one", "new band", "new mode", "worked", "confirmed"; empty without a log
    DeskPlace place;
    int entity = -1;     // its entity's place in the country file, or -1: its status worked out again
    int modeGroup = -1;  // its mode's group (ModeGroup), or -1
};

struct DaemonView {
    bool online = false;
    std::string address;
    std::string why;  // when offline: what failed
    bool operator==(const DaemonView&) const = default;
};

struct RotatorView : DaemonView {
    double heading = 0;
    bool turning = false;
    std::optional<double> target;
    bool operator==(const RotatorView&) const = default;
};

struct RadioView : DaemonView {
    double kilohertz = 0;
    std::string mode, band;
    bool transmitting = false;
    bool operator==(const RadioView&) const = default;
};

struct SolarView {
    std::string source, text;  // "WWV", the line as shown
    int flux = -1, aIndex = -1, kIndex = -1;
};

/// The spots' source: "none", "connecting", "connected", "reconnecting",
/// "reading" (standard input) or "ended"; times are "HH:MM" UTC.
struct ClusterView {
    std::string state = "none";
    std::string address;
    std::string since;     // connected, reconnecting or reading since
    std::string lastLine;  // the last line's time, or empty before one
    bool quiet = false;    // connected, and no line for QUIET_MINUTES
    std::string why;       // reconnecting: what ended the connection
    double retrySeconds = 0;
};

/// A connected node with no line for so long is said to be quiet.
inline constexpr int QUIET_MINUTES = 5;

struct DeskState {
    std::string call, locator;
    double latitude = 0, westLongitude = 0;
    std::string stationSun;  // now: "day", "grey", "night"
    std::string sunTimes;    // "sunrise 13:19, sunset 22:39 UTC"
    std::string utc;         // "2026-12-22 18:30"
    double mapCentre = 0, mapRadius = 0, mapSize = 0;
    double beamwidth = 60;
    bool kilometres = false;     // distances shown in km (--km), else in miles
    bool log = false;            // a log read: each spot has its status
    std::string logFile;         // where QSOs logged from the page go; empty: none
    std::deque<DeskSpot> spots;  // newest first
    long nextSpotId = 1;
    RotatorView rotator;
    RadioView radio;
    std::optional<SolarView> solar;
    ClusterView cluster;
};

/// How many spots the desk keeps.
inline constexpr std::size_t DESK_SPOTS = 100;

nlohmann::json placeJson(const DeskPlace& place);
nlohmann::json spotJson(const DeskSpot& spot);
nlohmann::json rotatorJson(const RotatorView& rotator);
nlohmann::json radioJson(const RadioView& radio);
nlohmann::json solarJson(const DeskState& state);  // null without figures yet
nlohmann::json clusterJson(const ClusterView& cluster);

/// The whole state, as GET /state and the first event give it.
nlohmann::json stateJson(const DeskState& state);

/// Each change, as its event: {"type": "spot", "spot": {...}} and the like.
std::string addSpot(DeskState& state, DeskSpot spot);
std::string rotatorEvent(const DeskState& state);
std::string radioEvent(const DeskState& state);
std::string solarEvent(const DeskState& state);
std::string clusterEvent(const DeskState& state);
std::string minuteEvent(const DeskState& state);
std::string stateEvent(const DeskState& state);

}  // namespace beamheading
