// The radio tuned through the real daemon: Hamlib's rigctld with its dummy
// rig (model 1), started on a free loopback port and stopped by its process
// id; and through stand-in daemons for what the dummy can't do (a refusal,
// silence, a reply that trickles, the operator transmitting). Skipped
// without rigctld.

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "failure_of.h"
#include "loopback_sockets.h"
#include "run_in_folder.h"
#include "scratch_folder.h"
#include "stand_in_rotator.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using testing::runInFolder;
using testing::ScratchFolder;

int run(const ScratchFolder& folder, const std::string& arguments) {
    return runInFolder(folder, "timeout 60 \"$BEAMHEADING\" " + arguments + " > out.txt 2> err.txt");
}

const std::string SPOTS =
    "DX de W3LPL:     14025.0  JA1ABC       599                            1234Z\n"
    "DX de DL1ABC:    14195.0  VP8LP        59 up 5                        1236Z\n";

class DummyRig : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access("/usr/bin/rigctld", X_OK) != 0) GTEST_SKIP() << "rigctld (libhamlib-utils) is not installed";
        folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
        // A port free a moment ago may be another test's daemon's by now:
        // ready means this daemon answers, and is still alive.
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = testing::freeLoopbackPort();
            daemon_ = fork();
            if (daemon_ == 0) {
                const std::string port = std::to_string(port_);
                execl("/usr/bin/rigctld", "rigctld", "-m", "1", "-T", "127.0.0.1", "-t", port.c_str(),
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100 && run(folder, "tune " + rig()) != 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (waitpid(daemon_, nullptr, WNOHANG) == 0) return;
            daemon_ = -1;
        }
        FAIL() << "rigctld did not start on a free port";
    }
    void TearDown() override {
        if (daemon_ > 0) {
            kill(daemon_, SIGTERM);
            waitpid(daemon_, nullptr, 0);
        }
    }
    std::string rig() const { return "--rig=127.0.0.1:" + std::to_string(port_); }

    ScratchFolder folder;
    int port_ = 0;
    pid_t daemon_ = -1;
};

TEST_F(DummyRig, TunedWithAndWithoutAModeAndReadBack) {
    struct Case {
        std::string arguments, said;
    };
    for (const Case& c : {Case{"tune 14025.0", "The radio is on 14025.0 kHz, CW, 20m.\n"},
                          Case{"tune 7150", "The radio is on 7150.0 kHz, LSB, 40m.\n"},
                          Case{"tune 14074", "The radio is on 14074.0 kHz, PKTUSB, 20m.\n"},
                          Case{"tune 14250 usb", "The radio is on 14250.0 kHz, USB, 20m.\n"},
                          Case{"tune 21074 FT8", "The radio is on 21074.0 kHz, PKTUSB, 15m.\n"},
                          Case{"tune 144300.5 FM", "The radio is on 144300.5 kHz, FM, 2m.\n"},
                          Case{"tune", "The radio is on 144300.5 kHz, FM, 2m.\n"}}) {
        ASSERT_EQ(run(folder, c.arguments + " " + rig()), 0) << c.arguments << ": " << folder.read("err.txt");
        EXPECT_EQ(folder.read("out.txt"), c.said) << c.arguments;
    }
}

// --split transmits apart from the frequency tuned, through the dummy's own
// split (read back by rigctl); a tune without it turns split off again.
TEST_F(DummyRig, ASplitTunedAndTurnedOffAgain) {
    // Asked of the daemon itself, in its own words ("s", then "i"), every
    // answer read before the next command (the daemon, busy with one
    // client's request, may serve the next client's in the middle of it).
    const auto split = [&] {
        const testing::Socket daemon = testing::connectToLoopback(port_);
        testing::sendBytes(daemon, "s\ni\n");
        std::string said;
        char buffer[256];
        while (std::count(said.begin(), said.end(), '\n') < 3 && testing::waitReadable(daemon, 10000)) {
            const long got = testing::receiveBytes(daemon, buffer, sizeof buffer);
            if (got <= 0) break;
            said.append(buffer, static_cast<std::size_t>(got));
        }
        testing::closeSocket(daemon);
        return said;
    };
    ASSERT_EQ(run(folder, "tune 14195 USB --split=14200 " + rig()), 0) << folder.read("err.txt");
    EXPECT_EQ(folder.read("out.txt"), "The radio is on 14195.0 kHz, USB, 20m. It transmits on 14200.0 kHz (split).\n");
    EXPECT_EQ(split(), "1\nVFOB\n14200000\n");
    ASSERT_EQ(run(folder, "tune 14025 " + rig()), 0) << folder.read("err.txt");
    EXPECT_THAT(split(), ::testing::StartsWith("0\nVFOA\n"));
    EXPECT_EQ(run(folder, "tune --split=14200 " + rig()), 2) << "no frequency to listen on";
}

// A QSO logged without a frequency or a mode takes the rig's; a rig in a
// data mode says none, and the mode must be given.
TEST_F(DummyRig, AQsoLoggedOnTheRigsFrequencyAndMode) {
    ASSERT_EQ(run(folder, "tune 7025.3 CW " + rig()), 0) << folder.read("err.txt");
    ASSERT_EQ(run(folder, "qso JA1XYZ --at=2027-01-04T10:00Z " + rig()), 0) << folder.read("err.txt");
    EXPECT_EQ(folder.read("out.txt"),
              "Logged JA1XYZ on 7025.3 kHz (40m) CW 599/599 at 2027-01-04 10:00 UTC, QSO 1 of log.adi.\n");
    EXPECT_THAT(folder.read("log.adi"), HasSubstr("<BAND:3>40m <FREQ:6>7.0253 <MODE:2>CW <RST_SENT:3>599 "));
    ASSERT_EQ(run(folder, "tune 14074 FT8 " + rig()), 0);
    EXPECT_EQ(run(folder, "qso JA1XYY --at=2027-01-04T10:05Z " + rig()), 2);
    EXPECT_THAT(folder.read("err.txt"),
                HasSubstr("the rig is in PKTUSB, which says no ADIF mode: give it with --mode"));
    ASSERT_EQ(run(folder, "qso JA1XYY --mode=FT8 --at=2027-01-04T10:05Z " + rig()), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("log.adi"), HasSubstr("<CALL:6>JA1XYY <QSO_DATE:8>20270104 <TIME_ON:6>100500 <BAND:3>20m "
                                                  "<FREQ:6>14.074 <MODE:3>FT8 <RST_SENT:3>-10 "));
}

TEST_F(DummyRig, SpotsTuneTheRadioInTheSpotsMode) {
    folder.write("spots.txt", SPOTS);
    ASSERT_EQ(run(folder, "spots - --tune --hold=0 " + rig() + " < spots.txt"), 0) << folder.read("err.txt");
    const std::string out = folder.read("out.txt");
    EXPECT_THAT(out, HasSubstr("\n      the radio tuned to 14025.0 kHz CW\n"));
    EXPECT_THAT(out, HasSubstr("\n      the radio tuned to 14195.0 kHz USB\n"));
    ASSERT_EQ(run(folder, "tune " + rig()), 0);
    EXPECT_EQ(folder.read("out.txt"), "The radio is on 14195.0 kHz, USB, 20m.\n");
    // Within --hold, the second spot leaves the radio where the first put it.
    ASSERT_EQ(run(folder, "spots - --tune " + rig() + " < spots.txt"), 0);
    ASSERT_EQ(run(folder, "tune " + rig()), 0);
    EXPECT_EQ(folder.read("out.txt"), "The radio is on 14025.0 kHz, CW, 20m.\n");
}

TEST(RigFaults, UsageNoDaemonAndWhatTheDummyCantDo) {
    ScratchFolder folder;
    for (const char* arguments : {"tune abc", "tune 14025 XYZ", "tune --rig=", "tune --rig=host:99999",
                                  "tune 14025 CW USB", "tune 14025 --rotator=x"}) {
        EXPECT_EQ(run(folder, arguments), 2) << arguments;
        EXPECT_THAT(folder.read("err.txt"), HasSubstr("Try 'beamheading --help'")) << arguments;
    }
    const int unused = testing::freeLoopbackPort();
    EXPECT_EQ(run(folder, "tune --rig=127.0.0.1:" + std::to_string(unused)), 1);
    EXPECT_THAT(testing::asOneLine(folder.read("err.txt")),
                HasSubstr("no rig daemon answers at 127.0.0.1:" + std::to_string(unused) +
                          " (Connection refused); start one: rigctld -m MODEL -r DEVICE (rigctl -l lists the models)"));

    struct Case {
        std::string frequencyReply, said;
    };
    for (const Case& c :
         {Case{"RPRT -11\n", "the rig at 127.0.0.1:PORT refused 'F 14025000': RPRT -11, feature not available"},
          Case{"<none>", "the rig daemon at 127.0.0.1:PORT did not answer in 5 seconds"},
          Case{"<trickle>RPRT 0" + std::string(14, ' ') + "\n",
               "the rig daemon at 127.0.0.1:PORT did not answer in 5 seconds"},
          Case{"RPRT -9\n", "refused 'F 14025000': RPRT -9, command rejected by the rig"},
          Case{"RPRT 0junk\n", "answered 'F 14025000' with 'RPRT 0junk'"}}) {
        testing::StandInRotator daemon([&](const std::string& command) -> std::optional<std::string> {
            if (command.starts_with("F ")) {
                if (c.frequencyReply == "<none>") return std::nullopt;
                return c.frequencyReply;
            }
            return std::string(command == "t" ? "0\n" : "RPRT 0\n");
        });
        const std::string address = daemon.address();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(run(folder, "tune 14025 --rig=" + address), 1);
        // The real program's own deadline, so only the wall clock shows it
        // (the deadline's logic is tested on a stand-in clock); the margin is
        // for a start-up on a loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8)) << "one deadline a reply";
        std::string said = c.said;
        if (const std::size_t port = said.find("PORT"); port != std::string::npos) {
            said.replace(port, 4, address.substr(address.rfind(':') + 1));
        }
        EXPECT_THAT(testing::asOneLine(folder.read("err.txt")), HasSubstr(said));
    }
}

// The operator transmitting: tune changes nothing and says why, whatever
// the rig's way of saying it (1, or 2 for PTT by data).
TEST(RigFaults, TuneNeverRetunesARadioThatTransmits) {
    for (const char* ptt : {"1\n", "2\n"}) {
        std::mutex lock;
        std::vector<std::string> heard;
        testing::StandInRotator daemon([&](const std::string& command) -> std::optional<std::string> {
            std::lock_guard<std::mutex> hold(lock);
            heard.push_back(command);
            if (command == "t") return std::string(ptt);
            return std::string("RPRT 0\n");
        });
        ScratchFolder folder;
        EXPECT_EQ(run(folder, "tune 14025 CW --rig=" + daemon.address()), 1);
        EXPECT_THAT(testing::asOneLine(folder.read("err.txt")), HasSubstr("the radio transmits"));
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_THAT(heard, ::testing::ElementsAre("t")) << "nothing but the question";
    }
}

// A rig error on one spot's tune ends no stream: said, and the next spot
// is tuned.
TEST(RigFaults, ARigErrorSkipsThatSpotsTuneAndTheStreamGoesOn) {
    for (const char* error : {"RPRT -1\n", "RPRT -9\n"}) {
        std::mutex lock;
        int asked = 0;
        std::vector<std::string> sets;
        testing::StandInRotator daemon([&](const std::string& command) -> std::optional<std::string> {
            std::lock_guard<std::mutex> hold(lock);
            if (command == "t") return std::string(++asked == 1 ? error : "0\n");
            if (command == "f") return std::string("14195000\n");
            if (command == "m") return std::string("USB\n2400\n");
            sets.push_back(command);
            return std::string("RPRT 0\n");
        });
        ScratchFolder folder;
        folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
        folder.write("spots.txt", SPOTS);
        ASSERT_EQ(run(folder, "spots - --tune --hold=0 --rig=" + daemon.address() + " < spots.txt"), 0)
            << folder.read("err.txt");
        EXPECT_THAT(testing::asOneLine(folder.read("err.txt")),
                    HasSubstr("refused 't': " + std::string(error).substr(0, 7)));
        EXPECT_THAT(testing::asOneLine(folder.read("err.txt")), HasSubstr("that spot is not tuned"));
        EXPECT_THAT(folder.read("out.txt"), HasSubstr("the radio tuned to 14195.0 kHz USB"));
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_THAT(sets, ::testing::ElementsAre("F 14195000", "M USB 0"));
    }
}

// The operator transmitting: a spot's tune waits until the PTT is off.
TEST(RigFaults, ATuneWaitsWhileTheOperatorTransmits) {
    ScratchFolder folder;
    std::mutex lock;
    int pttReads = 0;
    std::vector<std::string> sets;
    testing::StandInRotator daemon([&](const std::string& command) -> std::optional<std::string> {
        std::lock_guard<std::mutex> hold(lock);
        if (command == "t") return std::string(++pttReads <= 2 ? "1\n" : "0\n");  // on for two reads
        if (command == "f") return std::string("14025000\n");
        if (command == "m") return std::string("CW\n500\n");
        sets.push_back(command);
        if (command.starts_with("M ")) folder.write("tuned", "");
        return std::string("RPRT 0\n");
    });
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    // The spot, then the stream stays open (the node's silence) until the rig is tuned.
    ASSERT_EQ(runInFolder(folder, "(printf '" + SPOTS.substr(0, SPOTS.find('\n')) +
                                      "\\n'; while [ ! -e tuned ]; do sleep 0.05; done) | timeout 20 \"$BEAMHEADING\" "
                                      "spots - --tune --rig=" +
                                      daemon.address() + " > out.txt 2> err.txt"),
              0)
        << folder.read("err.txt");
    const std::string out = folder.read("out.txt");
    EXPECT_THAT(out, HasSubstr("\n      the radio transmits: tuning once it is done\n"));
    EXPECT_THAT(out, HasSubstr("\n      the radio tuned to 14025.0 kHz CW\n"));
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_THAT(sets, ::testing::ElementsAre("F 14025000", "M CW 0")) << "nothing set while it transmitted";
}

}  // namespace
}  // namespace beamheading
