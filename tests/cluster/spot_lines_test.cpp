// The DX cluster's words: spot lines as the node programs write them, the
// bands' edges, telnet's negotiation refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bands/band_plan.h"
#include "bands/bands.h"
#include "cluster/spot_line.h"
#include "cluster/telnet.h"

namespace beamheading {
namespace {

// Feeds literal text and numbers straight to the parsers, lookups and telnet filter, with no
// network or clock. Tables of cases drive the spot, band and mode checks, each row holding an
// input and what must come back. The tests share no state and can run in any order; only the
// telnet one carries an object from call to call, because its filter must remember a half-read
// command.
TEST(SpotLines, AsTheNodeProgramsWriteThem) {
    struct Case {
        const char* line;
        const char* spotter;
        double khz;
        const char* call;
        const char* comment;
        // Minutes since midnight from the line's hhmmZ: 1234Z is 12 * 60 + 34 = 754, and 0000Z
        // gives 0, a valid time.
        int minute;
        // Empty when nothing after the time is a locator, as with the MA of the last case.
        const char* locator;
    };
    const Case cases[] = {
        {"DX de W3LPL:     14025.0  JA1ABC       CW 599 strong                  1234Z FN20", "W3LPL", 14025.0, "JA1ABC",
         "CW 599 strong", 754, "FN20"},
        {"DX de DL1ABC-2:   7003  VP8XYZ  up 1                       0102Z", "DL1ABC-2", 7003, "VP8XYZ", "up 1", 62,
         ""},
        {"DX de K1TTT:    50313.0  W1AW/MM                               2359Z\r", "K1TTT", 50313, "W1AW/MM", "", 1439,
         ""},
        {"DX de G4ABC:   144300.0  EA8/DL1XX/P  tropo 59        1200Z IO91wm", "G4ABC", 144300, "EA8/DL1XX/P",
         "tropo 59", 720, "IO91wm"},
        {"DX de VE7CC-#:   3525.5  UA0ZZ  CQ 0000Z MA", "VE7CC-#", 3525.5, "UA0ZZ", "CQ", 0, ""},
    };
    for (const Case& c : cases) {
        const std::optional<Spot> spot = parseSpotLine(c.line);
        // An assertion, since the checks below dereference the optional; a failure skips the
        // remaining cases too.
        ASSERT_TRUE(spot) << c.line;
        EXPECT_EQ(spot->spotter, c.spotter);
        EXPECT_DOUBLE_EQ(spot->kilohertz, c.khz);
        EXPECT_EQ(spot->call, c.call);
        EXPECT_EQ(spot->comment, c.comment);
        EXPECT_EQ(spot->minuteOfDay, c.minute);
        EXPECT_EQ(spot->spotterLocator, c.locator);
    }
    // Near misses: in 2460Z both hour and minute are out of range, and +4025.0 is a number to many
    // readers but not a frequency here.
    for (const char* notSpot :
         {"", "To ALL de W3LPL: hello", "DX de W3LPL: 14025.0 JA1ABC no time", "DX de W3LPL: fourteen JA1ABC CW 1234Z",
          "DX de W3LPL: 14025.0 JA1ABC CW 2460Z", "W3LPL de DXSPIDER >", "DX de : 14025.0 JA1ABC CW 1234Z",
          "DX de W3LPL: +4025.0 JA1ABC CW 1234Z"}) {
        EXPECT_FALSE(parseSpotLine(notSpot)) << notSpot;
    }
    // Well formed except for its 1134 characters, so only a limit on length can turn it down.
    EXPECT_FALSE(parseSpotLine("DX de W3LPL: 14025.0 JA1ABC " + std::string(1100, 'x') + " 1234Z"));
}

TEST(Bands, TheIaruBandsEdgesIncluded) {
    struct Case {
        double khz;
        const char* band;
    };
    // Both edges belong to the band: 14350 is still 20m, 14350.1 is in none.
    for (const Case c : {Case{1800, "160m"}, Case{2000, "160m"}, Case{1799.9, ""}, Case{3500, "80m"}, Case{7300, "40m"},
                         Case{10150, "30m"}, Case{14350, "20m"}, Case{14350.1, ""}, Case{18068, "17m"},
                         Case{21450, "15m"}, Case{24890, "12m"}, Case{29700, "10m"}, Case{50000, "6m"},
                         Case{144000, "2m"}, Case{432100, "70cm"}, Case{5357, "60m"}}) {
        const Band* band = bandOf(c.khz);
        // A null band, for a frequency outside them all, compares as the empty name.
        EXPECT_EQ(band ? std::string(band->name) : "", c.band) << c.khz;
    }
    EXPECT_EQ(bandNamed("20M")->name, "20m");
    EXPECT_EQ(bandNamed("21m"), nullptr);
}

// The mode a comment's word names, and the group each mode counts in: phone
// is SSB, AM, FM and digital voice.
TEST(Bands, ModesAndTheGroupsTheyCountIn) {
    const struct {
        const char* word;
        ModeGroup group;
    } cases[] = {{"CW", ModeGroup::Cw},        {"SSB", ModeGroup::Phone},    {"usb", ModeGroup::Phone},
                 {"AM", ModeGroup::Phone},     {"FM", ModeGroup::Phone},     {"FT8", ModeGroup::Digital},
                 {"RTTY", ModeGroup::Digital}, {"PSK31", ModeGroup::Digital}};
    for (const auto& c : cases) {
        // The word stands between a report and a split, so it must be found inside the comment, in
        // either case of letters.
        const std::optional<Mode> named = modeNamedIn(std::string("59 ") + c.word + " up 2");
        ASSERT_TRUE(named) << c.word;
        EXPECT_EQ(named->group, c.group) << c.word;
    }
    EXPECT_EQ(spotMode("tnx", 14025).group, ModeGroup::Cw) << "the band plan's, without a word";
    EXPECT_EQ(spotMode("tnx", 14250).group, ModeGroup::Phone);
}

TEST(Telnet, EveryOptionRefusedAndTheDataKept) {
    TelnetFilter filter;
    std::string text, answers;
    // IAC DO ECHO, IAC WILL SGA, a doubled IAC, a subnegotiation, IAC DONT x.
    filter.take("\xff\xfd\x01login\xff\xfb\x03: \xff\xff\xff\xfa\x18\x01\xff\xf0!\xff\xfe\x05", text, answers);
    EXPECT_EQ(text, "login: \xff!");
    // DO is answered with WONT and WILL with DONT; the subnegotiation and the DONT get no answer.
    EXPECT_EQ(answers, "\xff\xfc\x01\xff\xfe\x03");
    // Cut anywhere, the same.
    TelnetFilter piecewise;
    std::string text2, answers2;
    // One byte a call splits each command across calls; both outputs are appended to, so they add
    // up to the whole.
    for (const char c : std::string("\xff\xfd\x01login\xff\xfb\x03: "))
        piecewise.take(std::string(1, c), text2, answers2);
    EXPECT_EQ(text2, "login: ");
    EXPECT_EQ(answers2, "\xff\xfc\x01\xff\xfe\x03");
}

}  // namespace
}  // namespace beamheading
