// Positions typed on the command line: every form taken, and why the others
// are refused.

#include "commands/position_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "beam/locator.h"
#include "commands/usage_error.h"
#include "failure_of.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;

TEST(PositionText, EveryAcceptedForm) {
    struct Case {
        const char* text;
        double latitude;
        // Degrees west, as in the data files: 151.21E is expected as -151.21.
        double west;
    };
    // The halves may come in either order, parted by a comma or blanks, with letters in either
    // case. A locator gives the centre of its square: io91 covers 2 W to 0 and 51 N to 52 N, so it
    // reads as 51.5 N, 1 W.
    const Case cases[] = {
        {"40.5N,74W", 40.5, 74},
        {"40.5n,74w", 40.5, 74},
        {"40.5 N, 74 W", 40.5, 74},
        {"  40.5N   74W ", 40.5, 74},
        {"74W,40.5N", 40.5, 74},
        {"33.87S 151.21E", -33.87, -151.21},
        {"40:30N,74:00:00W", 40.5, 74},
        {"40:30:36N,74:15.5W", 40.51, 74 + 15.5 / 60},
        {"0N,0E", 0, 0},
        {"90S,180E", -90, -180},
        {"90N 180W", 90, 180},
        {"FN31pr", 41 + 17.5 / 24, 74 - 15.5 / 12},
        {"io91", 51.5, 1},
    };
    for (const Case& c : cases) {
        const GeoPosition position = parsePosition(c.text);
        // 1e-5 degrees is about a metre on the ground, far finer than a subsquare.
        EXPECT_NEAR(position.latitude, c.latitude, 1e-5) << c.text;
        EXPECT_NEAR(position.longitude, c.west, 1e-5) << c.text;
    }
}

TEST(PositionText, RefusedFormsSayWhy) {
    struct Case {
        const char* text;
        const char* why;
    };
    // Signs are refused because a reader could take them either way. A fraction may stand just in
    // the last part, so 74:15.5W is good and 40.5:30N is not, and sixty minutes must be carried
    // into the degrees. SS00 fails because a locator's first pair of letters ends at R.
    const Case cases[] = {
        {"40.5,-74", "the data files count west longitude as positive"},
        {"40.5 74", "give the hemispheres as letters"},
        {"40.5N,74", "give both halves a hemisphere letter"},
        {"40.5N,74S", "one latitude (N or S) and one longitude"},
        {"-40.5N,74W", "no sign: the letter gives the side"},
        {"40:60N,74W", "below 60"},
        {"40.5:30N,74W", "degrees:minutes"},
        {"90.01N,74W", "a latitude is at most 90 degrees"},
        {"40N,180.5W", "a longitude is at most 180 degrees"},
        {"40.5N", "not a locator"},
        {"40N,74W,3E", "not a locator"},
        {"London", "not a locator"},
        {"", "not a locator"},
        {"SS00", "not a locator"},
    };
    for (const Case& c : cases) {
        const std::string message = testing::failureOf<UsageError>([&] { parsePosition(c.text); });
        // The message quotes the text as typed, even when it is empty.
        EXPECT_THAT(message, HasSubstr(std::string("position '") + c.text + "'")) << c.text;
        EXPECT_THAT(message, HasSubstr(c.why)) << c.text;
    }
}

TEST(PositionText, ATypedEdgeBelongsToTheSquareNorthAndEastOfIt) {
    struct Case {
        const char* text;
        const char* locator;
    };
    // 49:02:30N is 139.041667 degrees from the south pole, or exactly 3337 subsquares of 1/24
    // degree: 13 fields (N), 9 squares and 1 subsquare (b). A hair under 3337 would give a. In the
    // third case 90 minus the latitude rounds to 90 in double precision, so a plain sum from the
    // pole would lose the hair and answer with the row north of the equator.
    const Case cases[] = {
        {"49:02:30N,43:50:00E", "LN19wb"},
        {"31:50:00S,47:05:00E", "LF38ne"},
        {"0.000000000000001S,20.000001E", "KI09ax"},  // a hair south of the equator
        {"0N,0E", "JJ00aa"},
    };
    for (const Case& c : cases) EXPECT_EQ(locatorOf(parsePosition(c.text)), c.locator) << c.text;
    // Every subsquare edge of latitude typed in degrees, minutes and seconds,
    // north and south of the equator, and every edge of longitude east and
    // west of Greenwich: the square north and east of the edge.
    const auto letters = [](int east, int north) {  // subsquares from 180 W and 90 S
        return std::string{static_cast<char>('A' + east / 240),      static_cast<char>('A' + north / 240),
                           static_cast<char>('0' + east % 240 / 24), static_cast<char>('0' + north % 240 / 24),
                           static_cast<char>('a' + east % 24),       static_cast<char>('a' + north % 24)};
    };
    // A subsquare is 2.5 minutes high, 150 seconds. The loop stops short of 90 degrees, because
    // the pole would be number 4320 and 4320 / 240 = 18 is past the last field letter, R.
    for (int seconds = 150; seconds < 90 * 3600; seconds += 150) {
        // The parts are not padded with zeros: 150 seconds is typed as 0:2:30.
        const std::string dms = std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" +
                                std::to_string(seconds % 60);
        EXPECT_EQ(locatorOf(parsePosition(dms + "N,0E")), letters(2160, 2160 + seconds / 150)) << dms << "N";
        // South counts down from the equator. At 0:2:30S the number is 2159: 2159 / 240 = 8 gives
        // I, and the rest, 239, gives 9 and x, so the locator is JI09ax.
        EXPECT_EQ(locatorOf(parsePosition(dms + "S,0E")), letters(2160, 2160 - seconds / 150)) << dms << "S";
        // A subsquare is 5 minutes wide, twice its height, so every second step is an edge of
        // longitude.
        if (seconds % 300 != 0) continue;
        EXPECT_EQ(locatorOf(parsePosition("0N," + dms + "E")), letters(2160 + seconds / 300, 2160)) << dms << "E";
        EXPECT_EQ(locatorOf(parsePosition("0N," + dms + "W")), letters(2160 - seconds / 300, 2160)) << dms << "W";
    }
}

}  // namespace
}  // namespace beamheading
