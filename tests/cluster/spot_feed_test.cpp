// The spot feed on a stand-in network and clock: the login only after the
// prompt, what came with the prompt kept, a node that goes away tried again
// 1, 2, 4 ... 60 s later for as long as the stream runs (the wait bounded by
// its end), the first wait again only after a connection that stood a
// minute, and the first connection's faults the only ones that end it.

#include "cluster/spot_feed.h"

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cluster/telnet.h"
#include "failure_of.h"
#include "stand_in_network.h"

namespace beamheading {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::PeerScript;

const std::string SPOT = "DX de W3LPL:     14025.0  JA1ABC       CW 599                   1234Z\r\n";
constexpr double NEVER = INFINITY;

struct Feed {
    testing::StandInClock clock;
    testing::StandInNetwork network{clock};
    std::vector<std::string> notes;
    SpotFeed feed{network, {"node.example:7300", "W9XYZ", {"set/filter"}, 30}, [this](const std::string& note) {
                      notes.push_back(note);
                  }};

    // The lines until the feed ends at `until`.
    std::vector<std::string> linesUntil(double until) {
        std::vector<std::string> lines;
        std::string line;
        while (feed.next(line, until, NEVER) == FeedEvent::Line) lines.push_back(line);
        return lines;
    }
};

PeerScript loginThen(std::string stream, double closesAfter) {
    return {{{0, "Welcome\r\nPlease enter your call: "}, {0.5, std::move(stream)}}, true, closesAfter};
}

TEST(SpotFeed, TheLoginGoesAfterThePromptAndWhatCameWithItIsKept) {
    Feed f;
    // The prompt in two pieces, a spot in the prompt's own packet.
    f.network.add(PeerScript{{{0, "\xff\xfd\x01log"}, {2, "in: \r\n" + SPOT}}, false});
    std::string line;
    EXPECT_EQ(f.feed.next(line, 10, NEVER), FeedEvent::Line);
    EXPECT_EQ(line, SPOT.substr(0, SPOT.size() - 2));
    ASSERT_EQ(f.network.sent.size(), 1u);
    EXPECT_EQ(f.network.sent[0], "\xff\xfc\x01W9XYZ\r\nset/filter\r\n")
        << "the refusal first, the login after the prompt";
    EXPECT_EQ(f.feed.next(line, 10, NEVER), FeedEvent::End);
    EXPECT_DOUBLE_EQ(f.clock.seconds(), 10);
}

TEST(SpotFeed, ANodeThatGoesAwayIsTriedAgainEverLongerUntilTheStreamEnds) {
    Feed f;
    // A spot, a close; four refusals (the node restarting); back, a spot,
    // and a close after standing two minutes; then gone for good.
    f.network.add(loginThen(SPOT, 5));
    for (int i = 0; i < 4; ++i) f.network.add(std::nullopt);
    f.network.add(loginThen(SPOT, 120));
    const std::vector<std::string> lines = f.linesUntil(300);
    EXPECT_EQ(lines.size(), 2u);
    // Tried at 5+1, +2, +4, +8, +16 (back at 36); it stood until 156: 1 s
    // again, then 2, 4 ... up to 60, and the last wait cut short by the end.
    const std::vector<double> expected{0, 6, 8, 12, 20, 36, 157, 159, 163, 171, 187, 219, 279};
    ASSERT_EQ(f.network.attempts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(f.network.attempts[i], expected[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ(f.clock.seconds(), 300) << "the wait between tries bounded by the stream's end";
    EXPECT_THAT(f.notes.front(), HasSubstr("closed the connection; connecting again in 1 s"));
    EXPECT_THAT(f.notes[1], HasSubstr("(Connection refused); connecting again in 2 s"));
}

TEST(SpotFeed, ANodeThatSendsASpotAndClosesIsNotHammered) {
    Feed f;
    for (int i = 0; i < 100; ++i) f.network.add(loginThen(SPOT, 1));
    f.linesUntil(60);
    // A spot each time, but never a connection that stood: 1, 2, 4, 8, 16, 32 s apart.
    EXPECT_LE(f.network.attempts.size(), 6u);
    EXPECT_GE(f.network.attempts.size(), 5u);
}

TEST(SpotFeed, OnlyTheFirstConnectionsFaultsEndTheStream) {
    {
        Feed f;  // refused
        f.network.add(std::nullopt);
        EXPECT_THAT(testing::failureOf([&] { f.linesUntil(NEVER); }), HasSubstr("Connection refused"));
    }
    {
        Feed f;  // no prompt
        f.network.add(PeerScript{{{0, "Welcome\r\n"}}, false});
        EXPECT_THAT(testing::failureOf([&] { f.linesUntil(NEVER); }), HasSubstr("sent no login prompt in 30 seconds"));
    }
    {
        Feed f;  // the login turned away
        f.network.add(loginThen("Sorry, W9XYZ is no call\r\n", 1));
        EXPECT_THAT(testing::failureOf([&] { f.linesUntil(NEVER); }),
                    HasSubstr("closed the connection just after the login W9XYZ, saying:\n'Sorry, W9XYZ is no call'"));
    }
    {
        Feed f;  // a greeting, then the connection closed: said as it was, no refusal claimed
        f.network.add(loginThen("Hello W9XYZ, welcome\r\n", 1));
        const std::string said = testing::failureOf([&] { f.linesUntil(NEVER); });
        EXPECT_THAT(said, HasSubstr("saying:\n'Hello W9XYZ, welcome'"));
        EXPECT_THAT(said, ::testing::Not(HasSubstr("refused")));
    }
    {
        Feed f;  // after a good first connection, a silent node and a refusal are drops
        f.network.add(loginThen(SPOT, 5));
        f.network.add(PeerScript{{{0, "Welcome\r\n"}}, false});
        f.network.add(loginThen("Sorry\r\n", 1));
        f.network.add(loginThen(SPOT, 5));
        EXPECT_EQ(f.linesUntil(200).size(), 3u);  // the spots and "Sorry"
        EXPECT_GE(f.network.attempts.size(), 4u);
    }
}

TEST(TelnetFilter, ASubnegotiationEndsOnlyAtItsEnd) {
    TelnetFilter filter;
    std::string text, answers;
    // IAC SB 24 0 'xterm' IAC SE; an IAC IAC inside is data of the subnegotiation.
    const char bytes[] = "a\xff\xfa\x18\x00xterm\xff\xff\xf0more\xff\xf0";
    filter.take(std::string_view(bytes, sizeof bytes - 1), text, answers);
    filter.take(std::string("b\xff\xff", 3), text, answers);
    EXPECT_EQ(text, "ab\xff");
    EXPECT_EQ(answers, "");
}

}  // namespace
}  // namespace beamheading
