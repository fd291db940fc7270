// The sun from the NOAA calculator's formulas: facts they must give, and
// sunrise and sunset against PyEphem, an independent implementation.

#include "sun/solar_position.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace beamheading {
namespace {

double noonOf(int year, int month, int day) {
    return static_cast<double>(daysFromCivil(year, month, day)) * 86400 + 43200;
}

TEST(Sun, TheSolsticesEquinoxesAndTheEquationOfTime) {
    EXPECT_NEAR(subsolarPointAt(noonOf(2026, 6, 21)).latitude, 23.44, 0.02);    // June solstice
    EXPECT_NEAR(subsolarPointAt(noonOf(2026, 12, 21)).latitude, -23.44, 0.02);  // December solstice
    EXPECT_NEAR(subsolarPointAt(noonOf(2026, 3, 20)).latitude, 0, 0.4);         // equinoxes
    EXPECT_NEAR(subsolarPointAt(noonOf(2026, 9, 23)).latitude, 0, 0.4);
    EXPECT_NEAR(solarStateAt(noonOf(2026, 11, 3)).equationOfTime, 16.4, 0.15);  // its extremes
    EXPECT_NEAR(solarStateAt(noonOf(2026, 2, 11)).equationOfTime, -14.2, 0.15);
    // At 12:00 UTC on an equinox the sun stands over Greenwich, give or take the equation of time.
    EXPECT_NEAR(subsolarPointAt(noonOf(2026, 3, 20)).eastLongitude, 0, 2.5);
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(daysFromCivil(2026, 12, 22), 20809);
}

TEST(Sun, DayLengthsOnTheEquatorAndBeyondTheArcticCircle) {
    for (const int month : {1, 3, 6, 9, 12}) {
        const SolarDay day(daysFromCivil(2026, month, 15) * 86400);
        const SunTimes equator = day.sunTimes(0, 0);
        ASSERT_EQ(equator.kind, SunTimes::Kind::RisesAndSets);
        EXPECT_NEAR(equator.sunset - equator.sunrise, 12 * 60 + 7, 2) << month;  // 12 h 7 min all year
    }
    EXPECT_EQ(SolarDay(daysFromCivil(2026, 6, 21) * 86400).sunTimes(78.2, -15.6).kind, SunTimes::Kind::UpAllDay);
    EXPECT_EQ(SolarDay(daysFromCivil(2026, 12, 21) * 86400).sunTimes(78.2, -15.6).kind, SunTimes::Kind::DownAllDay);
    // The sun at its height is overhead at the subsolar point.
    const double moment = noonOf(2026, 12, 22) + 3600 * 6.5;
    const SubsolarPoint sun = subsolarPointAt(moment);
    EXPECT_NEAR(sunElevation(moment, sun.latitude, -sun.eastLongitude), 90, 1e-6);
    EXPECT_NEAR(sunElevation(moment, -sun.latitude, 180 - sun.eastLongitude), -90, 1e-6);
}

TEST(Sun, SunriseAndSunsetAgreeWithPyEphem) {
    if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no Debian python3";
    const std::string command = "/usr/bin/python3 " BEAMHEADING_SOURCE_DIR "/tests/sun/ephem_reference.py 600";
    FILE* ephem = popen(command.c_str(), "r");
    ASSERT_NE(ephem, nullptr);
    std::string text;
    char block[4096];
    for (std::size_t got; (got = fread(block, 1, sizeof block, ephem)) > 0;) text.append(block, got);
    if (WEXITSTATUS(pclose(ephem)) == 77) GTEST_SKIP() << "python3-ephem is not installed";
    std::istringstream lines(text);
    int year, month, day, compared = 0;
    double latitude, west;
    std::string rise, set;
    while (lines >> year >> month >> day >> latitude >> west >> rise >> set) {
        const SunTimes times = SolarDay(daysFromCivil(year, month, day) * 86400).sunTimes(latitude, west);
        const std::string where = std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) +
                                  " at " + std::to_string(latitude) + ", " + std::to_string(west);
        if (std::fabs(latitude) > NEAR_POLE_LATITUDE) continue;
        const bool crossings = times.kind == SunTimes::Kind::RisesAndSets;
        // Each crossing on its own: the polar day's first and last days have one.
        const auto compare = [&](const std::string& reference, bool happens, double minute, const char* what) {
            if (reference == "up" || reference == "down") {
                EXPECT_FALSE(crossings && happens) << "a " << what << " PyEphem doesn't see, " << where;
                if (!crossings) {
                    EXPECT_EQ(times.kind, reference == "up" ? SunTimes::Kind::UpAllDay : SunTimes::Kind::DownAllDay)
                        << where;
                }
                return;
            }
            ASSERT_TRUE(crossings && happens) << "no " << what << ", PyEphem's at " << reference << ", " << where;
            EXPECT_NEAR(minute, std::stod(reference), std::fabs(latitude) < 60 ? 1 : 2) << what << ", " << where;
            ++compared;
        };
        compare(rise, times.rises, times.sunrise, "sunrise");
        compare(set, times.sets, times.sunset, "sunset");
    }
    EXPECT_GT(compared, 1000);
}

TEST(Sun, GreyLineWindowsWhenBothEndsAreInTwilight) {
    const SolarDay day(daysFromCivil(2026, 12, 22) * 86400);
    // Two places a few miles apart share their dusk and their dawn.
    const std::vector<Window> near = greyLineWindows(day, 40, 90, 40.01, 90.01);
    ASSERT_EQ(near.size(), 2u);
    const SunTimes times = day.sunTimes(40, 90);
    // Dawn ends as the sun's centre reaches the horizon, a few minutes after
    // sunrise (its upper limb, refracted); dusk begins as many before sunset.
    EXPECT_NEAR(near[0].to, times.sunrise, 6);
    EXPECT_GT(near[0].to - near[0].from, 25);  // civil twilight at 40 N in December: about half an hour
    EXPECT_NEAR(near[1].from, times.sunset, 6);
    // Where the sun never sets that day, no window.
    EXPECT_TRUE(greyLineWindows(day, 40, 90, -80, 0).empty());
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

TEST(GreyLine, AWindowOverMidnightIsOneWindowEndingTheNextDay) {
    const SolarDay day(1'797'897'600);  // 2026-12-22
    int found = 0;
    for (double latitude1 = -60; latitude1 <= 60; latitude1 += 10) {
        for (double west1 = -180; west1 < 180; west1 += 15) {
            // The other end in its morning twilight at 00:00 UTC in December: 60 N, 135 E.
            const std::vector<Window> windows = greyLineWindows(day, latitude1, west1, 60, -135);
            for (const Window& window : windows) {
                // The night before's window that ends on DATE is DATE's own; the
                // evening's runs on into the next day, its end the next day's.
                if (window.from == 0) {
                    EXPECT_LT(window.to, 1440);
                }
                if (window.to > 1440) ++found;
            }
        }
    }
    EXPECT_GT(found, 0) << "some path of the grid has its grey line over midnight";
}

}  // namespace
}  // namespace beamheading
