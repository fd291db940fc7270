// The desk's state and its events, without a network: spots in, newest
// first and no more than the desk keeps, each event one JSON object whose
// texts stay texts.

#include "desk/desk_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace beamheading {
namespace {

using ::testing::HasSubstr;

DeskSpot spotOf(std::string call, std::string comment = "") {
    DeskSpot spot;
    spot.time = "12:34";
    spot.kilohertz = 14025.04;
    spot.band = "20m";
    spot.mode = "CW";
    spot.call = std::move(call);
    spot.comment = std::move(comment);
    spot.place.name = "Japan";
    spot.place.prefix = "JA";
    spot.place.located = true;
    spot.place.heading = 323.04;
    spot.place.longHeading = 143.04;
    spot.place.distanceKm = 10179.8;
    spot.place.mapX = 365.21;
    spot.place.mapY = 321.24;
    spot.place.sunThere = "night";
    spot.place.sunHere = "day";
    return spot;
}

TEST(DeskState, ASpotIsAnEventAndThenPartOfTheState) {
    DeskState state;
    const nlohmann::json event = nlohmann::json::parse(addSpot(state, spotOf("JA1ABC", "<b>CQ</b> \"NA\"")));
    EXPECT_EQ(event["type"], "spot");
    const nlohmann::json& spot = event["spot"];
    EXPECT_EQ(spot["call"], "JA1ABC");
    EXPECT_EQ(spot["entity"], "Japan");
    EXPECT_EQ(spot["frequency_khz"], 14025.0);
    EXPECT_EQ(spot["heading"], 323.0);
    EXPECT_EQ(spot["long_heading"], 143.0);
    EXPECT_EQ(spot["distance_km"], 10180);
    EXPECT_EQ(spot["map"]["x"], 365.2);
    EXPECT_EQ(spot["comment"], "<b>CQ</b> \"NA\"") << "a text, as it came";
    EXPECT_EQ(spot["id"], 1);
    // A text that is not UTF-8 never reaches the page as it came.
    EXPECT_TRUE(nlohmann::json::parse(addSpot(state, spotOf("W1AW", "bad \xff byte"))).is_object());
    const nlohmann::json whole = stateJson(state);
    ASSERT_EQ(whole["spots"].size(), 2u);
    EXPECT_EQ(whole["spots"][0]["call"], "W1AW") << "newest first";
    // Beyond a map's radius a spot is listed but has no place on the map.
    DeskSpot far = spotOf("VK2XYZ");
    far.place.onMap = false;
    const nlohmann::json farSpot = nlohmann::json::parse(addSpot(state, far))["spot"];
    EXPECT_EQ(farSpot["heading"], 323.0);
    EXPECT_FALSE(farSpot.contains("map"));
}

TEST(DeskState, TheDeskKeepsItsLatestSpotsOnly) {
    DeskState state;
    // Appended piece by piece: GCC 12 sees a false overlap in "K" + text.
    for (int i = 0; i < 250; ++i) addSpot(state, spotOf(std::string("K").append(std::to_string(i))));
    EXPECT_EQ(state.spots.size(), DESK_SPOTS);
    EXPECT_EQ(state.spots.front().call, "K249");
    EXPECT_EQ(state.spots.back().call, "K150");
}

TEST(DeskState, TheDaemonsOfflineOrOnline) {
    DeskState state;
    state.rotator.address = "localhost:4533";
    state.rotator.why = "no rotator daemon answers";
    const nlohmann::json offline = nlohmann::json::parse(rotatorEvent(state));
    EXPECT_EQ(offline["rotator"]["online"], false);
    EXPECT_FALSE(offline["rotator"].contains("heading"));
    state.rotator.online = true;
    state.rotator.heading = 154.04;
    state.rotator.turning = true;
    state.rotator.target = 64.4;
    const nlohmann::json turning = nlohmann::json::parse(rotatorEvent(state));
    EXPECT_EQ(turning["rotator"]["heading"], 154.0);
    EXPECT_EQ(turning["rotator"]["target"], 64.4);
    state.radio.online = true;
    state.radio.kilohertz = 14025;
    state.radio.mode = "CW";
    EXPECT_THAT(radioEvent(state), HasSubstr("\"mode\":\"CW\""));
}

}  // namespace
}  // namespace beamheading
