#include "numbers/masked_number.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace beamheading {
namespace {

TEST(MaskedNumber, FillsTheMaskExactly) {
    const struct {
        std::string_view mask;
        float value;
        const char* text;
    } cases[] = {
        {HEADING_MASK, 46.1187f, "    46.1"},
        {DISTANCE_MASK, 4124.35f, "  4,124"},
        {DISTANCE_MASK, 12428.6f, " 12,429"},
        {DISTANCE_MASK, 1234567, "1,234,567"},  // wider than the mask: shown whole
        {HEADING_MASK, 0, "     0.0"},
        {HEADING_MASK, -0.0f, "     0.0"},
        {HEADING_MASK, -0.04f, "     0.0"},  // rounds to zero: no minus
        {HEADING_MASK, 0.4f, "     0.4"},    // the zero before the point stays
        {HEADING_MASK, 359.96f, "   360.0"},
        {HEADING_MASK, 1234.5f, " 1,234.5"},
        {HEADING_MASK, -12.34f, "   -12.3"},  // the minus just before the first digit
        {DISTANCE_MASK, -1234, " -1,234"},
        {DISTANCE_MASK, 0.49999997f, "      0"},  // the largest float below a half
        {DISTANCE_MASK, 0.5f, "      1"},         // halves away from zero
        {DISTANCE_MASK, 2.5f, "      3"},
        {DISTANCE_MASK, -2.5f, "     -3"},
        {DISTANCE_MASK, 999.5f, "  1,000"},
        {HEADING_MASK, 0.25f, "     0.3"},  // an exact half at one decimal
        {HEADING_MASK, 0.35f, "     0.3"},  // 0.35f is just below 0.35
        {HEADING_MASK, 0.05f, "     0.1"},  // 0.05f is just above 0.05
        // Far beyond any heading or distance: every digit, exactly.
        {DISTANCE_MASK, 1e19f, "9,999,999,980,506,447,872"},
        {DISTANCE_MASK, -1e19f, "-9,999,999,980,506,447,872"},
        {DISTANCE_MASK, 3.4028235e38f, "340,282,346,638,528,859,811,704,183,484,516,925,440"},
        {HEADING_MASK, 1e10f, "10,000,000,000.0"},
        {DISTANCE_MASK, 1e18f, "999,999,984,306,749,440"},  // below 2^63: the whole-number way
        {DISTANCE_MASK, 1000002.f, "1,000,002"},            // a three of zeros between commas
        {DISTANCE_MASK, NAN, "      0"},
        {DISTANCE_MASK, INFINITY, "      0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMaskedNumber(c.mask, c.value), c.text) << c.mask << " " << c.value;
    }
}

TEST(MaskedNumber, ShowsWholeNumbersWhole) {
    const struct {
        std::string_view mask;
        long value;
        const char* text;
    } cases[] = {
        {COUNT_MASK, 1, "   1"},
        {COUNT_MASK, 7, "   7"},
        {COUNT_MASK, 9999, "9999"},
        {COUNT_MASK, 10000, "10000"},        // wider than the mask: shown whole
        {COUNT_MASK, 16777217, "16777217"},  // beyond what a float holds exactly
        {DISTANCE_MASK, 1234567, "1,234,567"},
        {HEADING_MASK, 12, "    12.0"},
        {COUNT_MASK, -5, "  -5"},
        {COUNT_MASK, 1000007, "1000007"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMaskedNumber(c.mask, c.value), c.text) << c.mask << " " << c.value;
    }
    // The most negative whole number, whose magnitude a long can't hold (a
    // long is 64 bits on Linux, 32 on Windows).
    EXPECT_EQ(formatMaskedNumber(DISTANCE_MASK, std::numeric_limits<long>::min()),
              sizeof(long) == 8 ? "-9,223,372,036,854,775,808" : "-2,147,483,648");
}

TEST(MaskedNumber, KeepsItsWidthForEveryHeadingAndDistance) {
    for (float heading = 0; heading <= 360; heading += 0.37f) {
        ASSERT_EQ(formatMaskedNumber(HEADING_MASK, heading).size(), 8u) << heading;
    }
    for (float miles = 0; miles <= 12430; miles += 3.3f) {
        ASSERT_EQ(formatMaskedNumber(DISTANCE_MASK, miles).size(), 7u) << miles;
    }
}

}  // namespace
}  // namespace beamheading
