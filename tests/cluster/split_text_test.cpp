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
        {"up", 14025.0, 0},                // no amount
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

}  // namespace
}  // namespace beamheading
