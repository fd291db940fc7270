// The beam turned through the real daemon: Hamlib's rotctld with its dummy
// rotator (model 1, a few degrees a second, -180 to 450), started on a free
// loopback port and stopped by its process id. Skipped without rotctld.

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loopback_sockets.h"
#include "run_in_folder.h"
#include "scratch_folder.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::runInFolder;
using testing::ScratchFolder;

class DummyRotator : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access("/usr/bin/rotctld", X_OK) != 0) GTEST_SKIP() << "rotctld (libhamlib-utils) is not installed";
        port_ = testing::freeLoopbackPort();
        daemon_ = fork();
        if (daemon_ == 0) {
            const std::string port = std::to_string(port_);
            execl("/usr/bin/rotctld", "rotctld", "-m", "1", "-T", "127.0.0.1", "-t", port.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
        folder.write("location.dat", "\"London\",\"England\",51.5,0.12\r\n\"Lima\",\"Peru\",-12.05,77.03\r\n");
        // Ready once it answers (where it points needs the station and the table).
        for (int i = 0; i < 100 && run("turn") != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    void TearDown() override {
        if (daemon_ > 0) {
            kill(daemon_, SIGTERM);
            waitpid(daemon_, nullptr, 0);
        }
    }
    int run(const std::string& arguments) {
        return runInFolder(folder, "timeout 60 \"$BEAMHEADING\" " + arguments +
                                       " --rotator=127.0.0.1:" + std::to_string(port_) + " > out.txt 2> err.txt");
    }
    std::string rotator() const { return "--rotator=127.0.0.1:" + std::to_string(port_); }

    ScratchFolder folder;
    int port_ = 0;
    pid_t daemon_ = -1;
};

TEST_F(DummyRotator, TurnsToAHeadingAndSaysWhereItPoints) {
    // A short turn: the daemon's own speed is what it is (the long waits
    // are the stand-in clock's, in rotctld_client_test).
    ASSERT_EQ(run("turn 8"), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("out.txt"),
                MatchesRegex("The beam points at ([6-9]|10)\\.[0-9] degrees \\(asked 8\\.0\\)\\.\n"));
    ASSERT_EQ(run("turn"), 0);
    EXPECT_THAT(folder.read("out.txt"), MatchesRegex("The beam points at ([6-9]|10)\\.[0-9] degrees; .*"));
    // London from 40 N, 90 W is 46.1 degrees: the line, then the turn.
    ASSERT_EQ(run("find Lo --turn --no-wait"), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("London, England"));
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("The beam is sent to 46.1 degrees"));
    ASSERT_EQ(run("find Xyz --turn"), 0);
    EXPECT_THAT(folder.read("out.txt"), ::testing::Not(HasSubstr("beam"))) << "no match turns nothing";
}

TEST_F(DummyRotator, ASignalWhileTurningStopsTheRotator) {
    ASSERT_EQ(run("turn 0 --tolerance=1"), 0) << folder.read("err.txt");
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        const std::string option = rotator();
        execl(BEAMHEADING_BINARY, "beamheading", "turn", "300", option.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The signal once the dummy has begun to turn, as read through it.
    const auto readHeading = [&] {
        run("turn");
        return folder.read("out.txt").substr(0, 40);
    };
    const std::string atRest = readHeading();
    for (int i = 0; i < 400 && readHeading() == atRest; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    // Stopped: where it points does not change any more.
    const std::string first = readHeading();
    // That nothing moves takes a while to show: the dummy turns some degrees a
    // second, so a rotator left turning is a whole degree on in 0.6 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(readHeading(), first);
    EXPECT_NE(first, atRest) << "it had begun to turn";
}

}  // namespace
}  // namespace beamheading
