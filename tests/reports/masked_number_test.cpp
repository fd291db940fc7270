#include <gtest/gtest.h>

#include <cmath>

#include "masked_number.h"

namespace beamheading {
namespace {

TEST(MaskedNumber, FillsTheMaskExactly) {
    const struct {
        std::string_view mask;
        double value;
        const char* text;
    } cases[] = {
        {HEADING_MASK, 46.1187, "    46.1"},
        {HEADING_MASK, 46.1187f, "    46.1"},
        {DISTANCE_MASK, 4124.35, "  4,124"},
        {DISTANCE_MASK, 12428.6, " 12,429"},
        {COUNT_MASK, 7, "   7"},
        {COUNT_MASK, 9999, "9999"},
        {COUNT_MASK, 10000, "10000"},            // wider than the mask: shown whole
        {COUNT_MASK, 1234567, "1234567"},
        {DISTANCE_MASK, 1234567, "1,234,567"},
        {HEADING_MASK, 0, "     0.0"},
        {HEADING_MASK, -0.0, "     0.0"},
        {HEADING_MASK, -0.04, "     0.0"},        // rounds to zero: no minus
        {HEADING_MASK, 0.4, "     0.4"},          // the zero before the point stays
        {HEADING_MASK, 359.96, "   360.0"},
        {HEADING_MASK, 1234.5, " 1,234.5"},
        {HEADING_MASK, -12.34, "   -12.3"},       // the minus just before the first digit
        {DISTANCE_MASK, -1234, " -1,234"},
        {DISTANCE_MASK, 0.49999997, "      0"},   // just under a half
        {DISTANCE_MASK, 0.5, "      1"},          // halves away from zero
        {DISTANCE_MASK, 2.5, "      3"},
        {DISTANCE_MASK, -2.5, "     -3"},
        {DISTANCE_MASK, 999.5, "  1,000"},
        {HEADING_MASK, 0.25, "     0.3"},         // an exact half at one decimal
        {HEADING_MASK, 0.35f, "     0.3"},        // 0.35f is just below 0.35
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMaskedNumber(c.mask, c.value), c.text) << c.mask << " " << c.value;
    }
}

TEST(MaskedNumber, KeepsItsWidthForEveryHeadingAndDistance) {
    for (float heading = 0; heading <= 360; heading += 0.37f) {
        ASSERT_EQ(formatMaskedNumber(HEADING_MASK, heading).size(), 8u) << heading;
    }
    for (float miles = 0; miles <= 12430; miles += 3.3f) {
        ASSERT_EQ(formatMaskedNumber(DISTANCE_MASK, miles).size(), 7u) << miles;
    }
}

TEST(MaskedNumber, HoldsValuesNoFloatHeadingCanReach) {
    EXPECT_FALSE(formatMaskedNumber(DISTANCE_MASK, 1e300).empty());
    EXPECT_FALSE(formatMaskedNumber(DISTANCE_MASK, -1e300).empty());
    EXPECT_EQ(formatMaskedNumber(DISTANCE_MASK, NAN), "      0");
}

}  // namespace
}  // namespace beamheading
