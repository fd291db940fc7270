/*
 * Renders the desk's state as JSON, whole for a new client and in parts for each change. The same
 * builders serve both, so a rotator, radio, cluster or spot has one shape wherever a client meets
 * it. eventOf() wraps a part with its type and makes it text; addSpot() alone alters the state,
 * the rest only read it.
 */
#include "desk_state.h"

#include <cmath>

namespace beamheading {

namespace {

// A tenth: the numbers as the reports show them.
double tenth(double value) { return std::round(value * 10) / 10; }

// Gives text such as {"rotator":{...},"type":"rotator"}, keys sorted by the library. The -1 keeps
// it on one line and line breaks inside strings are escaped, which Session::send() relies on: a
// raw line break would split its data field. The library's default error handler would throw on
// bad UTF-8.
std::string eventOf(const char* type, const char* key, nlohmann::json body) {
    nlohmann::json event{{"type", type}};
    event[key] = std::move(body);
    // Text from the wire is kept as text; what is not UTF-8 is replaced, never passed on.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// A place that isn't located has no heading, distance, map or sun_there keys at all, so a reader
// must look at `located` first; sun_here is there either way.
nlohmann::json placeJson(const DeskPlace& place) {
    nlohmann::json json{{"name", place.name}, {"prefix", place.prefix}, {"located", place.located}};
    if (place.located) {
        // Rounding doesn't wrap: 359.96 becomes 3599.6, then 3600, and goes out as 360, not 0.
        json["heading"] = tenth(place.heading);
        json["long_heading"] = tenth(place.longHeading);
        json["distance_km"] = std::round(place.distanceKm);
        json["long_distance_km"] = std::round(place.longDistanceKm);
        json["distance_mi"] = std::round(place.distanceMiles);
        json["long_distance_mi"] = std::round(place.longDistanceMiles);
        // A located place may still lie off the map, and then has no point.
        if (place.onMap) json["map"] = {{"x", tenth(place.mapX)}, {"y", tenth(place.mapY)}};
        json["sun_there"] = place.sunThere;
    }
    json["sun_here"] = place.sunHere;
    return json;
}

nlohmann::json spotJson(const DeskSpot& spot) {
    nlohmann::json json{{"id", spot.id},           {"time", spot.time},       {"frequency_khz", tenth(spot.kilohertz)},
                        {"band", spot.band},       {"mode", spot.mode},       {"call", spot.call},
                        {"spotter", spot.spotter}, {"comment", spot.comment}, {"status", spot.status}};
    const nlohmann::json place = placeJson(spot.place);
    // The place's keys are laid flat beside the spot's own. None coincide now; a new key shared by
    // both would take the place's value.
    for (auto item = place.begin(); item != place.end(); ++item) json[item.key()] = item.value();
    json["entity"] = spot.place.name;
    json["watched"] = spot.watched;
    json["area"] = spot.area;
    // Kept to a hundredth where the frequency has a tenth: 2.126 becomes 212.6, then 213, and goes
    // out as 2.13. Without a split the key is there and null.
    json["split_khz"] = spot.splitKilohertz ? nlohmann::json(std::round(*spot.splitKilohertz * 100) / 100) : nullptr;
    return json;
}

namespace {

// What every daemon's view says: where it is, whether it answers, and why not.
nlohmann::json daemonJson(const DaemonView& daemon) {
    return {{"online", daemon.online}, {"address", daemon.address}, {"why", daemon.why}};
}

}  // namespace

nlohmann::json rotatorJson(const RotatorView& rotator) {
    nlohmann::json json = daemonJson(rotator);
    // While the daemon is offline its readings are left out, so old values can't pass for current
    // ones. A missing target thus differs from a null one, which means online with no target set.
    if (rotator.online) {
        json["heading"] = tenth(rotator.heading);
        json["turning"] = rotator.turning;
        json["target"] = rotator.target ? nlohmann::json(tenth(*rotator.target)) : nlohmann::json(nullptr);
    }
    return json;
}

nlohmann::json radioJson(const RadioView& radio) {
    nlohmann::json json = daemonJson(radio);
    if (radio.online) {
        json["frequency_khz"] = tenth(radio.kilohertz);
        json["mode"] = radio.mode;
        json["band"] = radio.band;
    }
    return json;
}

nlohmann::json solarJson(const DeskState& state) {
    // Null, not an empty object, until there is a report; the key "solar" is still sent.
    if (!state.solar) return nullptr;
    return {{"source", state.solar->source},
            {"text", state.solar->text},
            {"flux", state.solar->flux},
            {"a", state.solar->aIndex},
            {"k", state.solar->kIndex}};
}

nlohmann::json stateJson(const DeskState& state) {
    // Made an array outright, so that no spots gives [] and not null. The newest comes first, as
    // addSpot() puts it at the front.
    nlohmann::json spots = nlohmann::json::array();
    for (const DeskSpot& spot : state.spots) spots.push_back(spotJson(spot));
    // Longitude is held west-positive and sent east-positive, so 122.5 west goes out as -122.5.
    nlohmann::json json{
        {"station",
         {{"call", state.call},
          {"locator", state.locator},
          {"latitude", state.latitude},
          {"longitude_east", -state.westLongitude},
          {"sun", state.stationSun},
          {"sun_times", state.sunTimes}}},
        {"utc", state.utc},
        {"map", {{"size", state.mapSize}, {"centre", state.mapCentre}, {"radius", state.mapRadius}}},
        {"beamwidth", state.beamwidth},
        {"units", state.kilometres ? "km" : "mi"},
        {"log", state.log},
        {"log_file", state.logFile},
        {"cluster", clusterJson(state.cluster)},
        {"rotator", rotatorJson(state.rotator)},
        {"radio", radioJson(state.radio)},
        {"spots", spots},
    };
    json["solar"] = solarJson(state);
    return json;
}

// The id is given before the spot is moved into the list, and the event is made from the stored
// copy, since `spot` is empty-handed after the move. Past DESK_SPOTS the oldest drops off the
// back; its id isn't given again, as the counter only rises.
std::string addSpot(DeskState& state, DeskSpot spot) {
    spot.id = state.nextSpotId++;
    state.spots.push_front(std::move(spot));
    if (state.spots.size() > DESK_SPOTS) state.spots.pop_back();
    return eventOf("spot", "spot", spotJson(state.spots.front()));
}

std::string rotatorEvent(const DeskState& state) { return eventOf("rotator", "rotator", rotatorJson(state.rotator)); }

std::string radioEvent(const DeskState& state) { return eventOf("radio", "radio", radioJson(state.radio)); }

std::string solarEvent(const DeskState& state) { return eventOf("solar", "solar", solarJson(state)); }

nlohmann::json clusterJson(const ClusterView& cluster) {
    nlohmann::json json{{"state", cluster.state},
                        {"address", cluster.address},
                        {"since", cluster.since},
                        {"last_line", cluster.lastLine},
                        {"quiet", cluster.quiet}};
    // The reason and the wait are sent only in this state, so a client must not expect them in the
    // others.
    if (cluster.state == "reconnecting") {
        json["why"] = cluster.why;
        json["retry_seconds"] = cluster.retrySeconds;
    }
    return json;
}

std::string clusterEvent(const DeskState& state) { return eventOf("cluster", "cluster", clusterJson(state.cluster)); }

// Carries just the time and the station's sun, which spares clients the whole state for a tick of
// the clock.
std::string minuteEvent(const DeskState& state) {
    return eventOf("minute", "minute", {{"utc", state.utc}, {"sun", state.stationSun}, {"sun_times", state.sunTimes}});
}

// Uses the same type and key that Session::startEvents() writes around the state text, so a client
// can treat the two alike.
std::string stateEvent(const DeskState& state) { return eventOf("state", "state", stateJson(state)); }

}  // namespace beamheading
