// What a spot means at the station, on a stand-in clock: the day its HHMM
// falls on, the sun at both ends then, and the repeat window.

#include "hearing/heard_spots.h"

#include <gtest/gtest.h>

#include "country/country_file.h"
#include "country_fixture.h"
#include "logbook/log_summary.h"
#include "memory_file_system.h"
#include "stand_in_clock.h"

namespace beamheading {
namespace {

constexpr std::int64_t DEC_21 = 1'797'811'200;  // 2026-12-21 00:00 UTC

std::string spotLine(const std::string& call, const std::string& hhmm, double kilohertz = 14025.0) {
    return "DX de W3LPL:     " + std::to_string(kilohertz).substr(0, 7) + "  " + call + "   CW  " + hhmm + "Z";
}

// A spot carries only its time of day: it is taken as the last such moment
// no more than an hour ahead of the clock, so a spot stamped just before
// midnight, heard just after it, is from the day before.
TEST(HeardSpots, ASpotsTimeOfDayFallsOnTheDayNearestTheClock) {
    const CountryFile file = parseCountryFile(testing::COUNTRY_FIXTURE, "cty.dat");
    const struct {
        std::int64_t now;  // seconds after DEC_21's midnight
        const char* hhmm;
        std::int64_t heard;  // the same
    } cases[] = {
        {13 * 3600, "1234", 12 * 3600 + 34 * 60},
        {13 * 3600, "1359", 13 * 3600 + 59 * 60},     // a node's clock a little ahead
        {13 * 3600, "1401", 14 * 3600 + 60 - 86400},  // more than an hour ahead: yesterday's
        {5 * 60, "2359", -60},                        // heard just after midnight
        {23 * 3600 + 59 * 60, "0001", 86400 + 60},    // stamped just after it, by a fast node
        {7 * 3600, "0000", 0},
    };
    for (const auto& c : cases) {
        testing::StandInClock clock(DEC_21 + c.now);
        SpotFilters filters;
        filters.repeats = true;
        SpotHearing hearing(filters, file, nullptr, {40, 90}, clock);
        const std::optional<HeardSpot> heard = hearing.hear(spotLine("EA1ABC", c.hhmm));
        ASSERT_TRUE(heard) << c.hhmm;
        EXPECT_EQ(heard->moment, DEC_21 + c.heard) << c.hhmm << " heard at " << c.now;
    }
}

// The sun at either end is the sun of the spot's own moment, not the clock's.
TEST(HeardSpots, TheSunAtBothEndsIsTheSpotsOwn) {
    const CountryFile file = parseCountryFile(testing::COUNTRY_FIXTURE, "cty.dat");
    testing::StandInClock clock(DEC_21 + 23 * 3600);
    SpotHearing hearing({}, file, nullptr, {40, 90}, clock);
    // By PyEphem: Spain at 12:00 UTC +26 degrees, at 00:30 -73; the station
    // at 40 N, 90 W at 12:00 -14, at 18:00 +27.
    const std::optional<HeardSpot> noon = hearing.hear(spotLine("EA1ABC", "1200"));
    ASSERT_TRUE(noon);
    EXPECT_EQ(noon->sunThere, "day");
    EXPECT_EQ(noon->sunHere, "night") << "12:00 UTC is 06:00 at 90 W";
    const std::optional<HeardSpot> night = hearing.hear(spotLine("EA1ABD", "0030"));
    ASSERT_TRUE(night);
    EXPECT_EQ(night->sunThere, "night");
    EXPECT_EQ(hearing.hear(spotLine("EA1ABE", "1800"))->sunHere, "day");
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

// Shown once within ten minutes on its band; the window's memory bounded
// whatever a node sends, the oldest forgotten first.
TEST(HeardSpots, ARepeatIsShownOnceAndTheWindowForgetsTheOldestFirst) {
    const CountryFile file = parseCountryFile(testing::COUNTRY_FIXTURE, "cty.dat");
    testing::StandInClock clock(DEC_21 + 13 * 3600);
    SpotHearing hearing({}, file, nullptr, {40, 90}, clock);
    EXPECT_TRUE(hearing.hear(spotLine("EA1ABC", "1200")));
    EXPECT_FALSE(hearing.hear(spotLine("EA1ABC", "1209"))) << "within ten minutes";
    EXPECT_TRUE(hearing.hear(spotLine("EA1ABC", "1209", 7010.0))) << "another band";
    EXPECT_TRUE(hearing.hear(spotLine("EA1ABC", "1210"))) << "ten minutes on";
    // More calls in one minute than the window keeps: the first are forgotten
    // (and shown again), the last still known.
    const std::size_t many = SpotHearing::MOST_REMEMBERED * 2;
    for (std::size_t i = 0; i < many; ++i) hearing.hear(spotLine("EA" + std::to_string(1000000 + i), "1230"));
    EXPECT_TRUE(hearing.hear(spotLine("EA1000000", "1230"))) << "the oldest forgotten";
    EXPECT_FALSE(hearing.hear(spotLine("EA" + std::to_string(1000000 + many - 1), "1230"))) << "the newest kept";
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

// Every spot is said against the log (new one, new band, new mode, worked,
// confirmed); --needed keeps the new ones only. A QSO without a MODE counts
// for its entity and band, for no mode; a mode confirmed is apart from a
// mode worked.
TEST(HeardSpots, EachSpotsStatusAgainstTheLog) {
    const CountryFile file = parseCountryFile(testing::COUNTRY_FIXTURE, "cty.dat");
    testing::MemoryFileSystem files;
    files.files["log.adi"] =
        "<EOH><CALL:6>EA1AAA<BAND:3>20m<MODE:2>CW<QSL_RCVD:1>Y<EOR>"
        "<CALL:6>EA1BBB<BAND:3>40m<MODE:3>SSB<EOR>"
        "<CALL:5>KH6AA<BAND:3>20m<EOR>";
    const LogSummary log = readLogs(files, {"log.adi"}, file, {});
    EXPECT_EQ(log.noMode, 1);
    const struct {
        const char* call;
        double kilohertz;
        const char* mode;
        const char* status;     // with the log alone
        const char* confirmed;  // with --needed=confirmed; "" for a spot it hides
    } cases[] = {
        {"EA1XYZ", 14025.0, "CW", "confirmed", ""},          {"EA1XYZ", 14074.0, "FT8", "new mode", "new mode"},
        {"EA1XYZ", 14200.0, "SSB", "confirmed", "new mode"},  // phone worked (40 m), confirmed on CW only
        {"EA1XYZ", 7150.0, "SSB", "worked", "new band"},     {"EA1XYZ", 21025.0, "CW", "new band", "new band"},
        {"KH6XX", 14025.0, "CW", "new mode", "new one"},  // its one QSO had no mode
        {"KL7XX", 14025.0, "CW", "new one", "new one"},
    };
    testing::StandInClock clock(DEC_21 + 13 * 3600);
    for (const auto& c : cases) {
        const std::string line =
            "DX de W3LPL:     " + std::to_string(c.kilohertz).substr(0, 7) + "  " + c.call + "   " + c.mode + "  1234Z";
        for (const Needed needed : {Needed::No, Needed::NotWorked, Needed::NotConfirmed}) {
            SpotFilters filters;
            filters.repeats = true;
            filters.needed = needed;
            SpotHearing hearing(filters, file, &log, {40, 90}, clock);
            const std::optional<HeardSpot> heard = hearing.hear(line);
            const std::string expected = needed == Needed::No ? c.status
                                         : needed == Needed::NotWorked
                                             ? (std::string(c.status).starts_with("new ") ? c.status : "")
                                             : c.confirmed;
            EXPECT_EQ(heard ? std::string(heard->status) : "", expected)
                << line << " needed " << static_cast<int>(needed);
        }
    }
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

// --watch marks a spot whose call begins with a watched call or prefix,
// case aside; it hides nothing.
TEST(HeardSpots, AWatchedCallOrPrefixIsMarked) {
    const CountryFile file = parseCountryFile(testing::COUNTRY_FIXTURE, "cty.dat");
    testing::StandInClock clock(DEC_21 + 13 * 3600);
    SpotFilters filters;
    filters.repeats = true;
    filters.watch = {"KH6", "ea1abc"};
    SpotHearing hearing(filters, file, nullptr, {40, 90}, clock);
    for (const auto& [call, watched] :
         {std::pair{"KH6XX", true}, {"EA1ABC", true}, {"EA1ABD", false}, {"K1ABC", false}, {"kh6/w1aw", true}}) {
        const std::optional<HeardSpot> heard = hearing.hear(spotLine(call, "1234"));
        ASSERT_TRUE(heard) << call;
        EXPECT_EQ(heard->watched, watched) << call;
    }
}

}  // namespace
}  // namespace beamheading
