// rotctld's protocol against stand-in daemons: the range rule, Hamlib's
// error codes, and every fault a clear message that never hangs.

#include "rotator/rotctld_client.h"

#include <cmath>
#include <mutex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "failure_of.h"
#include "rotator/turning.h"
#include "stand_in_clock.h"
#include "stand_in_rotator.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using testing::StandInRotator;

// Checks how a heading becomes the azimuth sent, and how a turn ends. The range cases call
// azimuthFor directly; the turn tests run turnBeam against a MovingRotator, whose scripted answers
// arrive through a StandInRotator or, without a socket, through InMemoryLink. That rotator moves
// only when it is polled and turnBeam takes its time from a StandInClock, so speeds per poll and
// waits in seconds can be checked exactly. The commands the rotator records then show whether and
// when a stop was sent.
TEST(RotatorRange, TheHeadingWithinRangeNearestWhereTheBeamPoints) {
    struct Case {
        double heading, least, most, current;
        std::optional<double> sent;
    };
    // A heading may have several azimuths a full circle apart, and the nearest one in range wins.
    // In 0 to 450, heading 30 is 30 or 390: from 300 the distances are 270 and 90, so 390 is sent;
    // from 100 they are 70 and 290, so 30 is. From 0, -180 and 180 are equally far, and 180 is
    // expected. Heading 200 has neither 200 nor -160 within 0 to 180, hence no azimuth.
    const Case cases[] =
        {
            {30, 0, 360, 200, 30},          {30, 0, 450, 300, 390},   {30, 0, 450, 100, 30},
            {350, -180, 180, 0, -10},       {180, -180, 180, 0, 180}, {0, -180, 450, 300, 360},
            {200, 0, 180, 0, std::nullopt},  // a rotator of half the circle
        };
    for (const Case& c : cases) {
        EXPECT_EQ(azimuthFor(c.heading, {c.least, c.most}, c.current), c.sent)
            << c.heading << " in " << c.least << ".." << c.most;
    }
    EXPECT_EQ(headingOfAzimuth(-10), 350);
    EXPECT_EQ(headingOfAzimuth(390), 30);
}

// A rotator that moves `speed` degrees a poll toward where it is sent.
struct MovingRotator {
    double least, most, speed;
    double at = 0, target = 0;
    std::mutex lock{};
    std::vector<std::string> commands{};
    std::optional<std::string> answer(const std::string& command) {
        std::lock_guard<std::mutex> hold(lock);
        commands.push_back(command);
        if (command == "\\dump_caps") {
            return "Min Azimuth:\t" + std::to_string(least) + "\nMax Azimuth:\t" + std::to_string(most) + "\nRPRT 0\n";
        }
        if (command == "p") {
            // The step is taken before the reply, and clamping keeps it from overshooting: at 7 a
            // poll toward -10 the readings are -7, then -10. A speed of 0 never moves.
            at += std::clamp(target - at, -speed, speed);
            return std::to_string(at) + "\n0.000000\n";
        }
        if (command.rfind("P ", 0) == 0) {
            target = std::stod(command.substr(2));
            return std::string("RPRT 0\n");
        }
        if (command == "S") {
            // Dropping the target to the present position makes later polls report the same place,
            // as a stopped rotator would.
            target = at;
            return std::string("RPRT 0\n");
        }
        return std::string("RPRT -4\n");
    }
};

// The stall time is far shorter than the wait, so a rotator that doesn't move is reported as
// stalled before the wait runs out.
TurnSettings quick() {
    TurnSettings settings;
    settings.pollSeconds = 0.01;
    settings.stallSeconds = 0.2;
    settings.waitSeconds = 5;
    return settings;
}

TEST(RotatorTurn, TurnsWithinEachRotatorsRange) {
    for (const auto& [least, most, heading, sent] :
         {std::tuple{-180.0, 180.0, 350.0, -10.0}, std::tuple{0.0, 450.0, 30.0, 30.0}}) {
        MovingRotator rotator{least, most, 7};
        StandInRotator daemon([&](const std::string& command) { return rotator.answer(command); });
        const auto link = connectToRotator(daemon.address(), 1);
        testing::StandInClock clock;
        const TurnOutcome outcome = turnBeam(*link, clock, heading, quick(), {});
        EXPECT_TRUE(outcome.arrived) << outcome.why;
        EXPECT_EQ(outcome.sentAzimuth, sent);
        // The azimuth in the outcome is compared as a heading: -10 is sent to the first rotator,
        // yet 350 is expected back.
        EXPECT_NEAR(outcome.azimuth, heading, 2);
    }
}

TEST(RotatorTurn, EveryFaultIsAClearMessage) {
    // Returns the message of a turn that fails, whether connecting or turning throws or the turn
    // ends short of the heading. The last case throws nothing by itself, so its reason is rethrown
    // as a FatalError. The daemon lives only for the one call.
    const auto faultOf = [](const StandInRotator::Answer& answer, double heading = 90) {
        StandInRotator daemon(answer);
        return testing::failureOf([&] {
            const auto link = connectToRotator(daemon.address(), 0.5);
            testing::StandInClock clock;
            const TurnOutcome outcome = turnBeam(*link, clock, heading, quick(), {});
            if (!outcome.arrived) throw FatalError(outcome.why);
        });
    };
    MovingRotator halfCircle{0, 180, 5};
    EXPECT_EQ(faultOf([&](const std::string& c) { return halfCircle.answer(c); }, 270),
              "the rotator can't reach 270.0 degrees: it turns from 0.0 to 180.0");
    EXPECT_THAT(faultOf([](const std::string&) { return std::nullopt; }), HasSubstr("did not answer in 0.5 seconds"));
    MovingRotator garbled{0, 360, 5};
    EXPECT_THAT(faultOf([&](const std::string& c) {
                    // Only the position reply is spoiled; the range is still answered properly, so
                    // the turn gets as far as reading a position.
                    return c == "p" ? std::optional<std::string>("hello\n") : garbled.answer(c);
                }),
                HasSubstr("answered 'p' with 'hello', which is not what rotctld says"));
    MovingRotator refusing{0, 360, 5};
    EXPECT_THAT(
        faultOf([&](const std::string& c) {
            return c.rfind("P ", 0) == 0 ? std::optional<std::string>("RPRT -5\n") : refusing.answer(c);
        }),
        ::testing::AllOf(::testing::StartsWith("the rotator at 127.0.0.1:"),
                         ::testing::EndsWith(" refused 'P 90.0 0': RPRT -5, communication timed out;\nthe rotator was "
                                             "told to stop; the beam was last seen at 0.0 degrees")));
    MovingRotator closing{0, 360, 5};
    int polls = 0;
    EXPECT_THAT(faultOf([&](const std::string& c) {
                    // Three polls are answered and the fourth closes the connection. At 5 degrees
                    // a poll the rotator is then at 15 at most, well short of 90.
                    if (c == "p" && ++polls > 3) return std::optional<std::string>("<close>");
                    return closing.answer(c);
                }),
                HasSubstr("closed the connection half way"));
    MovingRotator stuck{0, 360, 0};  // never moves
    EXPECT_EQ(faultOf([&](const std::string& c) { return stuck.answer(c); }),
              "it stopped moving short of the heading, and was told to stop");
    EXPECT_EQ(stuck.commands.back(), "p");
    // The stop comes before the last reading, so the position read is the one after the stop.
    EXPECT_EQ(stuck.commands.end()[-2], "S");
}

// What only the clock shows: a rotator that turns slowly is waited for, one
// that runs past the wait is stopped, and each waits as long as it says.
TEST(RotatorTurn, ASlowRotatorIsWaitedForAndOnePastTheWaitIsStopped) {
    struct Case {
        double degreesAPoll;
        bool arrives;
    };
    // At 0.1 degrees a poll, 10 degrees take 100 polls, or 25 seconds at four polls a second. At
    // 0.02 the 240 polls of a minute cover only 4.8 degrees, so the wait runs out while the
    // rotator is still moving.
    for (const Case c : {Case{0.1, true}, Case{0.02, false}}) {
        MovingRotator rotator{0, 360, c.degreesAPoll};
        StandInRotator daemon([&](const std::string& command) { return rotator.answer(command); });
        const auto link = connectToRotator(daemon.address(), 1);
        TurnSettings settings;  // the real polls, stall and wait, on the stand-in clock
        settings.waitSeconds = 60;
        testing::StandInClock clock;
        const TurnOutcome outcome = turnBeam(*link, clock, 10, settings, {});
        EXPECT_EQ(outcome.arrived, c.arrives) << c.degreesAPoll << ": " << outcome.why;
        std::lock_guard<std::mutex> hold(rotator.lock);
        if (c.arrives) {
            // There (8 degrees) at 0.4 degrees a second after 20 seconds, never
            // "stopped moving"; at rest on 10 after 25, where it is said to point.
            EXPECT_NEAR(clock.seconds(), 25, 0.5);
            // Exact equality holds because replies carry six decimals, which hides the rounding
            // error of adding 0.1 a hundred times.
            EXPECT_DOUBLE_EQ(outcome.azimuth, 10);
            EXPECT_EQ(std::count(rotator.commands.begin(), rotator.commands.end(), "S"), 0);
        } else {
            EXPECT_EQ(outcome.why, "the time to wait was up, and it was stopped");
            EXPECT_NEAR(clock.seconds(), 60, 0.3);
            EXPECT_EQ(rotator.commands.end()[-2], "S");  // then where it stopped: "p" and its reply
        }
    }
}

// The link without a socket: each command answered by the rotator at once,
// each reply's limit kept.
class InMemoryLink final : public RotatorLink {
public:
    // Keeps a reference, so the rotator must outlive the link.
    explicit InMemoryLink(MovingRotator& rotator) : rotator_(rotator) {}
    void sendLine(std::string_view line) override {
        const std::optional<std::string> reply = rotator_.answer(std::string(line));
        // Queues the reply line by line without the newlines; no reply queues nothing. Each reply
        // must end in a newline, as MovingRotator's do: for "12.000000\n0.000000\n", at goes from
        // 0 to 10 to 19, the size, which ends the loop.
        for (std::size_t at = 0; reply && at < reply->size();) {
            const std::size_t end = reply->find('\n', at);
            lines_.push_back(reply->substr(at, end - at));
            at = end + 1;
        }
    }
    std::string readLine() override {
        // The whole reply was queued by sendLine, so an empty queue means nothing more will come;
        // throwing keeps the test from hanging.
        if (lines_.empty()) throw FatalError("no reply");
        std::string line = lines_.front();
        lines_.erase(lines_.begin());
        return line;
    }
    // Nothing waits here; the limits are kept in call order for the test to compare with the
    // clock.
    void limitNextReply(double seconds) override { limits.push_back(seconds); }
    const std::string& address() const override { return address_; }
    const HamlibDaemon& daemon() const override { return ROTCTLD; }
    std::vector<double> limits;

private:
    MovingRotator& rotator_;
    std::vector<std::string> lines_;
    std::string address_ = "in memory";
};

// The wait bounds the whole turn: each reply may take only what is left of it.
TEST(RotatorTurn, EachReplyIsDueWithinWhatIsLeftOfTheWait) {
    // At this speed 30 seconds bring the beam only about 2.4 degrees of the 10, so the turn polls
    // until the wait is up.
    MovingRotator rotator{0, 360, 0.02};
    InMemoryLink link(rotator);
    TurnSettings settings;
    settings.waitSeconds = 30;
    testing::StandInClock clock;
    const TurnOutcome outcome = turnBeam(link, clock, 10, settings, {});
    EXPECT_FALSE(outcome.arrived);
    // Must be an ASSERT: the slice below steps back two from the end.
    ASSERT_GT(link.limits.size(), 100u);
    // The poll's limits, before the stop's own short ones.
    const std::vector<double> polls(link.limits.begin(), link.limits.end() - 2);
    // One pause has already passed when the first limit is set, so the limit at index n is 30 less
    // n + 1 pauses; with quarter-second polls, index 60 gives 14.75.
    EXPECT_NEAR(polls.front(), 30 - settings.pollSeconds, 1e-9);
    EXPECT_NEAR(polls[polls.size() / 2], 30 - settings.pollSeconds * static_cast<double>(polls.size() / 2 + 1), 1e-6);
    EXPECT_NEAR(polls.back(), 0.1, 0.3);
}

TEST(RotatorLinkAddress, HostsPortsAndRefusal) {
    EXPECT_EQ(parseRotatorAddress("localhost").port, 4533);
    EXPECT_EQ(parseRotatorAddress("rig.local:4600").host, "rig.local");
    EXPECT_EQ(parseRotatorAddress("rig.local:4600").port, 4600);
    // Brackets set the colons of an IPv6 address apart from the port's; without them, as in the
    // next case, the whole text is the host.
    EXPECT_EQ(parseRotatorAddress("[::1]:4600").host, "::1");
    EXPECT_EQ(parseRotatorAddress("::1").host, "::1");
    EXPECT_THAT(testing::failureOf([] { parseRotatorAddress("rig:99999"); }), HasSubstr("not a port from 1 to 65535"));
    EXPECT_THAT(testing::failureOf([] { connectToRotator("no-such-host.invalid", 0.5); }), HasSubstr("is not known"));
    // A port nobody listens on: the message says how to start a daemon.
    int unused;
    {
        StandInRotator gone([](const std::string&) { return std::nullopt; });
        unused = std::stoi(gone.address().substr(10));
    }
    EXPECT_THAT(testing::failureOf([&] { connectToRotator("127.0.0.1:" + std::to_string(unused), 0.5); }),
                HasSubstr("rotctld -m MODEL -r DEVICE"));
}

}  // namespace
}  // namespace beamheading
