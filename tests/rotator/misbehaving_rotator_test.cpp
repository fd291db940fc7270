// Daemons that misbehave, turned through the real program: one that trickles
// its replies a byte at a time, one that goes silent once sent a heading,
// one that reports 0 to 360 on a rotator of -180 to 180; signals mid-turn,
// and a hang-up that was ignored when the program started. Whatever ends a
// turn early tells the rotator to stop.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/ending_signals.h"
#include "scratch_folder.h"
#include "stand_in_rotator.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using testing::ScratchFolder;
using testing::StandInRotator;
using Steady = std::chrono::steady_clock;

// A rotator of -180 to 180 that is where it is sent at once, or misbehaves
// after the heading is sent as `after` says.
struct Daemon {
    enum class After { Trickles, FallsSilent, ReportsFrom0To360 };
    After after;
    std::mutex lock{};
    std::vector<std::string> commands{};
    bool sent = false;
    int readsSinceSent = 0;
    double at = 0;
    std::optional<std::string> answer(const std::string& command) {
        std::lock_guard<std::mutex> hold(lock);
        commands.push_back(command);
        if (command == "\\dump_caps") return std::string("Min Azimuth:\t-180.0\nMax Azimuth:\t180.0\nRPRT 0\n");
        if (command.starts_with("P ")) {
            sent = true;
            at = std::stod(command.substr(2));
            return std::string("RPRT 0\n");
        }
        if (command == "S") return std::string("RPRT 0\n");
        if (command != "p") return std::string("RPRT -4\n");
        if (!sent) return std::string("0.000000\n0.000000\n");
        ++readsSinceSent;
        switch (after) {
        case After::Trickles: return std::string("<trickle>12.000000\n0.000000\n");
        case After::FallsSilent: return std::nullopt;
        case After::ReportsFrom0To360: return std::to_string(at < 0 ? at + 360 : at) + "\n0.000000\n";
        }
        return std::nullopt;
    }
    // The heading sent and a reading of it under way.
    bool turning() {
        std::lock_guard<std::mutex> hold(lock);
        return readsSinceSent > 0;
    }
    bool stopped() {
        std::lock_guard<std::mutex> hold(lock);
        return std::find(commands.begin(), commands.end(), "S") != commands.end();
    }
};

struct Ended {
    int status;
    double seconds;  // from the signal to the end; without one, from the start
};

// The program turning the beam to `heading`; `signal` sent (none when 0)
// as soon as `ready` says so; SIGHUP ignored from the start when `nohup`.
Ended turn(ScratchFolder& folder, const std::string& address, const std::string& heading, int signal = 0,
           const std::function<bool()>& ready = {}, bool nohup = false, const std::string& options = "") {
    auto started = Steady::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        if (nohup) ::signal(SIGHUP, SIG_IGN);
        const std::string command = "exec \"" + std::string(BEAMHEADING_BINARY) + "\" turn " + heading +
                                    " --rotator=" + address + " " + options + " > out.txt 2> err.txt";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (signal != 0) {
        const auto deadline = Steady::now() + std::chrono::seconds(30);
        while (!ready() && Steady::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(ready()) << "the turn never began";
        kill(child, signal);
        started = Steady::now();
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {status, std::chrono::duration<double>(Steady::now() - started).count()};
}

TEST(MisbehavingRotator, ASignalEndsTheWaitForATricklingReplyAtOnceAndStopsTheRotator) {
    for (const int signal : {SIGINT, SIGTERM, SIGQUIT}) {
        Daemon daemon{Daemon::After::Trickles};
        StandInRotator stand([&](const std::string& c) { return daemon.answer(c); });
        ScratchFolder folder;
        // The signal lands while a trickling reply is being read.
        const Ended ended = turn(folder, stand.address(), "90", signal, [&] { return daemon.turning(); });
        EXPECT_TRUE(WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == signal) << ended.status;
        EXPECT_LT(ended.seconds, 3.0) << "a byte every 300 ms must not hold the program";
        EXPECT_TRUE(daemon.stopped()) << signal;
        EXPECT_THAT(folder.read("out.txt"), HasSubstr("Stopped by a signal: the beam points at"));
    }
}

TEST(MisbehavingRotator, TheWaitBoundsTheWholeTurnAndEndsWithAStop) {
    for (const Daemon::After after : {Daemon::After::Trickles, Daemon::After::FallsSilent}) {
        Daemon daemon{after};
        StandInRotator stand([&](const std::string& c) { return daemon.answer(c); });
        ScratchFolder folder;
        const Ended ended = turn(folder, stand.address(), "90", 0, {}, false, "--wait=2");
        EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 1) << ended.status;
        // The real program's own bound, so only the wall clock shows it (the
        // wait's logic is tested on a stand-in clock in rotctld_client_test);
        // the margin is for a start-up on a loaded machine.
        EXPECT_LT(ended.seconds, 5.5);
        EXPECT_TRUE(daemon.stopped());
        EXPECT_THAT(folder.read("err.txt"), HasSubstr("the rotator was told to stop"));
        EXPECT_THAT(folder.read("err.txt"), HasSubstr(stand.address()));
    }
}

TEST(MisbehavingRotator, ArrivalIsJudgedOnHeadingsNotRawNumbers) {
    Daemon daemon{Daemon::After::ReportsFrom0To360};
    StandInRotator stand([&](const std::string& c) { return daemon.answer(c); });
    ScratchFolder folder;
    const Ended ended = turn(folder, stand.address(), "270");
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0) << folder.read("err.txt");
    EXPECT_EQ(folder.read("out.txt"), "The beam points at 270.0 degrees (asked 270.0).\n");
}

TEST(MisbehavingRotator, AHangUpIgnoredAtTheStartIsLeftIgnored) {
    Daemon daemon{Daemon::After::Trickles};
    StandInRotator stand([&](const std::string& c) { return daemon.answer(c); });
    ScratchFolder folder;
    // Under nohup: the hang-up ends nothing; the turn runs to its wait's end.
    const Ended ended = turn(
        folder, stand.address(), "90", SIGHUP, [&] { return daemon.turning(); }, true, "--wait=2");
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 1) << ended.status;
    EXPECT_THAT(folder.read("err.txt"), HasSubstr("the rotator was told to stop")) << "the wait's end, not the signal";
    // And in the program's own catcher.
    ::signal(SIGHUP, SIG_IGN);
    {
        const EndingSignalsCaught caught(noteEndingSignal);
        struct sigaction now {};
        sigaction(SIGHUP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        sigaction(SIGTERM, nullptr, &now);
        EXPECT_EQ(now.sa_handler, noteEndingSignal);
    }
    ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace beamheading
