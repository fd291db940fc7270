// Where the DX listens, read from a spot's comment as operators write it.

#include "cluster/split_text.h"

#include <gtest/gtest.h>

namespace beamheading {
namespace {

TEST(SplitText, TheFormsOperatorsWrite) {
    const struct {
        const char* comment;
        double dx;
        double split;  // 0: none
    } cases[] = {
        {"up 2", 14025.0, 14027.0},
        {"UP2", 14025.0, 14027.0},
        {"CW up 1.5 tnx", 14025.0, 14026.5},
        {"up 5-10", 14195.0, 14200.0},  // a range: its lower end
        {"dn 1", 7005.0, 7004.0},
        {"down 3", 3505.0, 3502.0},
        {"QSX 14027", 14025.0, 14027.0},
        {"qsx14.027", 14025.0, 14027.0},  // in MHz
        {"QSX 027", 14025.0, 14027.0},    // the last digits of the kHz
        {"listening 14195-200", 14180.0, 14195.0},
        {"lsn 14195", 14180.0, 14195.0},
        {"SSB 59 up 5", 14200.0, 14205.0},
        {"/2", 14025.0, 14027.0},
        {"CW /1.5 pse", 14025.0, 14026.5},
        {"59/2", 14025.0, 0},
        {"1/2 kW", 14025.0, 0},
        {"up", 14025.0, 0},  // no amount
        {"setup 2 antennas", 14025.0, 0},  // not a word of its own
        {"pile up", 14025.0, 0},
        {"QSX 7027", 14025.0, 0},  // another band: a misreading
        {"FT8 -10", 14074.0, 0},
        {"", 14025.0, 0},
    };
    for (const auto& c : cases) {
        const std::optional<double> split = splitOf(c.comment, c.dx);
        if (c.split == 0) {
            EXPECT_FALSE(split) << c.comment << " gave " << split.value_or(0);
        } else {
            ASSERT_TRUE(split) << c.comment;
            EXPECT_DOUBLE_EQ(*split, c.split) << c.comment;
        }
    }
}

// What the terminal's comment column shows: nothing the spot's mode, its
// split column or a report already says.
TEST(SplitText, TheCommentBeyondTheOtherColumns) {
    const struct {
        const char* comment;
        const char* mode;
        const char* beyond;
    } cases[] = {
        {"CW up 2", "CW", ""},
        {"SSB 59 up 5", "SSB", ""},
        {"FT8 -10", "FT8", ""},
        {"-12dB tnx", "FT8", "tnx"},
        {"pse QRX 5 min 73", "CW", "pse QRX 5 min 73"},  // a 5 and a 73 are no reports
        {"CW 599 tnx QSO", "CW", "tnx QSO"},
        {"5NN up 1-3 pse", "CW", "pse"},
        {"listening 14195-200 EU only", "SSB", "EU only"},
        {"CQ NA", "CW", "CQ NA"},
        {"FT8 from the CW end", "CW", "FT8 from the end"},  // the spot's mode once
        {"", "CW", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(commentBeyond(c.comment, c.mode, 14195.0), c.beyond) << c.comment;
}

}  // namespace
}  // namespace beamheading
