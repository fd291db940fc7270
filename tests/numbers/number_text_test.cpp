// Every rounding rule of the reports' numbers, as tables.

#include "numbers/number_text.h"

#include <cmath>

#include <gtest/gtest.h>

#include "numbers/masked_number.h"
#include "reports/call_report.h"

namespace beamheading {
namespace {

// Checks the reports' number texts against tables of worked values, then holds the direct
// one-decimal writer to the masked formatter over a long run of generated values, so that the two
// ways of writing a number can't drift apart.
TEST(NumberText, HeadingsAsShownShortAndLongPath) {
    struct Case {
        double heading, shortPath, longPath;
    };
    // Rounding to a tenth comes before the wrap at 360: 359.95 becomes 360.0 and shows as 0, and
    // 179.96 shows as 180, its long path as 0 and not 360.
    for (const Case c : {Case{0, 0, 180}, Case{359.94, 359.9, 179.9}, Case{359.95, 0, 180}, Case{359.99, 0, 180},
                         Case{179.96, 180, 0}, Case{45.25, 45.3, 225.3}, Case{200.04, 200, 20}}) {
        EXPECT_DOUBLE_EQ(shownHeading(c.heading, false), c.shortPath) << c.heading;
        EXPECT_DOUBLE_EQ(shownHeading(c.heading, true), c.longPath) << c.heading;
        // The two printed headings always differ by 180.
        EXPECT_NEAR(std::fmod(shownHeading(c.heading, true) - shownHeading(c.heading, false) + 360, 360), 180, 1e-9);
    }
}

TEST(NumberText, DecimalsWholesDistancesAndTimes) {
    EXPECT_EQ(oneDecimalText(12429.25), "12429.3");  // halves away from zero, as the masks
    EXPECT_EQ(oneDecimalText(0.04), "0.0");
    EXPECT_EQ(oneDecimalText(359.96), "360.0");
    EXPECT_EQ(wholeText(12000), "12,000");
    EXPECT_EQ(wholeText(7), "7");
    // A column keeps its leading spaces so that rows line up; 4124.4 miles is 6637.6 km, shown as
    // 6,638.
    EXPECT_EQ(distanceColumn(4124.4, false), "  4,124");
    EXPECT_EQ(distanceColumn(4124.4, true), "  6,638");
    EXPECT_EQ(distanceText(0.4, false), "0 miles");
    EXPECT_EQ(distanceText(1, true), "2 km");
    EXPECT_EQ(runningNumberText(7), "   7");
    struct Time {
        double minutes;
        const char* text;
    };
    // Minutes are rounded first, then wrapped into one day: 1439.6 becomes 1440 and so 00:00,
    // while -1441 becomes -1 and so 23:59.
    for (const Time t : {Time{0, "00:00"}, Time{-180, "21:00"}, Time{-0.4, "00:00"}, Time{1439.6, "00:00"},
                         Time{1445, "00:05"}, Time{754.5, "12:35"}, Time{-1441, "23:59"}}) {
        EXPECT_EQ(timeOfDayText(t.minutes), t.text) << t.minutes;
    }
    // Longitude is positive to the west, so -151.21 reads as east.
    EXPECT_EQ(positionText(41.71472, 72.72722), "41.7147 N, 72.7272 W");
    EXPECT_EQ(positionText(-33.87, -151.21), "33.8700 S, 151.2100 E");
    EXPECT_EQ(fixedText(2.5, 0), "2");  // to_chars: to nearest, ties to even
}

TEST(NumberText, OneDecimalWrittenStraightIsTheMasksOwn) {
    static constexpr NumberMask ONE_DECIMAL("#.#");
    unsigned seed = 7;
    for (int i = 0; i < 200000; ++i) {
        // The fixed seed and unsigned wraparound give the same values on every run, so a failure
        // can be repeated.
        seed = seed * 1103515245u + 12345u;
        const double value = (static_cast<double>(seed % 4000000) - 2000000) / (i % 2 ? 1000.0 : 20.0);
        EXPECT_EQ(oneDecimalText(value), withoutPadding(formatMaskedNumber(ONE_DECIMAL, value))) << value;
    }
    // Values set by hand: halves and their neighbours, negative zero, and magnitudes beyond a
    // signed 64-bit integer.
    for (const double edge : {0.05, -0.05, 0.049999, -0.0, 0.25, 24857.35, 1e19, -1e19}) {
        EXPECT_EQ(oneDecimalText(edge), withoutPadding(formatMaskedNumber(ONE_DECIMAL, edge))) << edge;
    }
}

TEST(NumberText, AnEntitysLocalTime) {
    struct Case {
        double utcOffset;
        const char* text;
    };
    // The offset counts hours west of UTC, so the sign flips in the text: -5.5 gives +5:30.
    // Minutes appear only when they aren't zero, and zero takes no sign.
    for (const Case c : {Case{-9, "+9"}, Case{5, "-5"}, Case{-5.5, "+5:30"}, Case{0, "0"}, Case{-5.75, "+5:45"},
                         Case{3.5, "-3:30"}, Case{-12.75, "+12:45"}}) {
        EXPECT_EQ(localTimeText(c.utcOffset), c.text) << c.utcOffset;
    }
}

}  // namespace
}  // namespace beamheading
