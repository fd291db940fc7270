// The map's text measured as DejaVu Sans draws it: its advance widths, its
// kerning, the widest advance for a character the table lacks.

#include "map/font_metrics.h"

#include <gtest/gtest.h>

namespace beamheading {
namespace {

TEST(FontMetrics, AdvancesKerningAndTheWidestForTheRest) {
    EXPECT_DOUBLE_EQ(textWidthInEms("W"), 2025.0 / 2048);
    EXPECT_DOUBLE_EQ(textWidthInEms("i"), 569.0 / 2048);
    EXPECT_DOUBLE_EQ(textWidthInEms(""), 0);
    // Widths add where no pair is kerned (the digits).
    EXPECT_DOUBLE_EQ(textWidthInEms("80"), textWidthInEms("8") + textWidthInEms("0"));
    // A kerned pair is narrower than its letters apart.
    EXPECT_LT(textWidthInEms("AV"), textWidthInEms("A") + textWidthInEms("V"));
    // São Paulo: the ã is in the table, as the starter table's names are.
    EXPECT_LT(textWidthInEms("S\xc3\xa3o"), textWidthInEms("S\xe4\xb8\x80o"));
    // A character the table lacks (a CJK ideograph) takes the font's widest advance.
    EXPECT_GT(textWidthInEms("\xe4\xb8\x80"), textWidthInEms("W"));
    // The old guess of 0.6 em a letter: names of wide letters are wider.
    EXPECT_GT(textWidthInEms("Copenhagen"), 0.6 * 10);
    EXPECT_LT(textWidthInEms("Lilli"), 0.6 * 5);
}

}  // namespace
}  // namespace beamheading
