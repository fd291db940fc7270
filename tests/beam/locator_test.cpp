/*
 * Checks locators in both directions: a position to its six-character locator, and a text to the
 * centre of the square it names. One table of places serves the forward test and the round trip.
 * Positions count west as positive, while a locator's letters run eastward from 180 W.
 */
#include "beam/locator.h"

#include <cmath>

#include <gtest/gtest.h>

namespace beamheading {
namespace {

struct KnownPlace {
    const char* name;
    GeoPosition position;  // longitude west positive
    const char* locator;
};

// Published locators of well-known stations and places, both hemispheres,
// both sides of the date line and of Greenwich, and the grid's corners.
const KnownPlace KNOWN_PLACES[] = {
    {"W1AW, Newington", {41.7147f, 72.7272f}, "FN31pr"},
    {"Greenwich", {51.4778f, 0.0015f}, "IO91xl"},
    {"London", {51.5083f, 0.1253f}, "IO91wm"},
    {"Sydney", {-33.87f, -151.21f}, "QF56od"},
    {"Tokyo", {35.68f, -139.77f}, "PM95vq"},
    {"Honolulu", {21.31f, 157.86f}, "BL11bh"},
    {"Suva, Fiji", {-18.14f, -178.44f}, "RH91fu"},
    {"Apia, Samoa", {-13.83f, 171.76f}, "AH46ce"},
    {"Buenos Aires", {-34.60f, 58.38f}, "GF05tj"},
    {"Cape Town", {-33.92f, -18.42f}, "JF96fb"},
    // Edges belong to the square north and east of them.
    {"0 N, 0 E", {0, 0}, "JJ00aa"},
    {"40 N, 90 W", {40, 90}, "EN50aa"},
    {"just west of Greenwich, just south of the equator", {-0.0001f, 0.0001f}, "II99xx"},
    {"a subsquare's corner (7.5' N, 15' E)", {0.125f, -0.25f}, "JJ00dd"},
    {"the south pole, 180 W", {-90, 180}, "AA00aa"},
    {"the north pole, 180 E", {90, -180}, "RR99xx"},
    {"beyond the grid", {95, -200}, "RR99xx"},
};

TEST(Locator, OfKnownPlaces) {
    for (const KnownPlace& place : KNOWN_PLACES) {
        EXPECT_EQ(locatorOf(place.position), place.locator) << place.name;
    }
}

TEST(Locator, ParsedToTheCentreOfItsSquare) {
    struct Case {
        const char* text;
        double latitude;
        double west;
    };
    // FN31pr in latitude: N is 13 tens above -90, giving 40, then 1 degree, then r, 17 parts of
    // 24, and half a part for the centre: 41 + 17.5/24. In longitude F is 5 * 20 and 3 is 3 * 2
    // degrees east of 180 W, giving 74 W, less 15.5/12 for p and its half.
    const Case cases[] = {
        {"FN", 45, 70},
        {"fn31", 41.5, 73},
        {"FN31pr", 41 + 17.5 / 24, 74 - 15.5 / 12},
        {"fn31PR", 41 + 17.5 / 24, 74 - 15.5 / 12},
        {"FN31pr45", 41 + 17.0 / 24 + 5.5 / 240, 74 - 15.0 / 12 - 4.5 / 120},
        {"AA00aa", -90 + 0.5 / 24, 180 - 0.5 / 12},
        {"RR99xx", 90 - 0.5 / 24, -180 + 0.5 / 12},
    };
    for (const Case& c : cases) {
        const std::optional<GeoPosition> position = parseLocator(c.text);
        ASSERT_TRUE(position) << c.text;
        EXPECT_NEAR(position->latitude, c.latitude, 1e-5) << c.text;
        EXPECT_NEAR(position->longitude, c.west, 1e-5) << c.text;
    }
}

TEST(Locator, CentreOfASquareGivesTheSquareBack) {
    // A centre lies half a subsquare from each edge, so rounding can't tip it into a neighbour,
    // even for places that sit on a corner.
    for (const KnownPlace& place : KNOWN_PLACES) {
        const std::optional<GeoPosition> centre = parseLocator(place.locator);
        ASSERT_TRUE(centre) << place.locator;
        EXPECT_EQ(locatorOf(*centre), place.locator);
    }
}

TEST(Locator, RefusesWhatIsNotALocator) {
    // Besides odd lengths, a letter past its pair's range fails: S in the first pair, which ends
    // at R, and y in the third, which ends at X. Spaces are not trimmed.
    for (const char* text : {"", "F", "FN3", "FN31p", "FN31pr4", "FN31pr456", "SN31", "FS31", "FN3a", "FN31py",
                             "FN31pr4x", "F N31", "FN31pr  ", "-N31"}) {
        EXPECT_FALSE(parseLocator(text)) << "'" << text << "'";
    }
}

}  // namespace
}  // namespace beamheading
