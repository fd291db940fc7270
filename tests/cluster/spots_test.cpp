// The real program against a stand-in DX cluster node that logs it in,
// streams spots and misbehaves (a reset half way through a line, silence, a
// refused login, garbage, a line of 100 KiB, escape sequences), the beam
// following with --turn.

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "failure_of.h"
#include "run_in_folder.h"
#include "scratch_folder.h"
#include "stand_in_node.h"
#include "stand_in_rotator.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::runInFolder;
using testing::ScratchFolder;
using testing::StandInNode;

// The moment the tests' spots are heard: a spot's sun at either end depends
// on its day, which the program otherwise takes from the clock. Worked out
// with PyEphem for 2026-12-21: the station (40 N, 90 W) night at 12:34 UTC
// (-8.4 degrees) and grey at 12:50 (-5.6), Japan night at 12:34 (-59), the
// Falklands grey at 00:32 (-3.0) and day at 12:36 (+43).
const std::string HEARD_AT = " --at=2026-12-21T13:00Z";

const std::string SPOTS =
    "DX de W3LPL:     14025.0  JA1ABC       CW 599 strong                  1234Z FN20\r\n"
    "DX de DL1ABC:     7003  VP8XYZ  \x1b[2J\x1b]0;pwned\x07 up 1          0032Z\r\n"
    "DX de K1TTT:    50313.0  W1AW/MM                               2359Z\r\n";

// The station stands at 40 N, 90 W, and the headings and distances expected below are measured
// from there. Its call, W9XYZ, is the login sent when no --login is given.
void startFolder(const ScratchFolder& folder) {
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
}

int spots(const ScratchFolder& folder, const std::string& arguments) {
    // The entities at their points, as the sun figures below were worked out for.
    return runInFolder(folder, "timeout 30 \"$BEAMHEADING\" spots --areas=none " + arguments + " > out.txt 2> err.txt");
}

struct Ended {
    bool signalled;  // ended by the signal, as a filter does
    double seconds;  // from the signal to the end
};

// The program's spots in the background (a shell line after "spots"), a
// signal as soon as `ready` says so; how and how soon it ended (SIGKILL
// after 10 s).
Ended interrupted(const ScratchFolder& folder, const std::string& arguments, const std::function<bool()>& ready,
                  int signal = SIGINT) {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        const std::string command = "exec \"" + std::string(BEAMHEADING_BINARY) + "\" spots --areas=none " + arguments;
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 3000 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(ready()) << "what the signal was to interrupt never came";
    kill(child, signal);
    const auto sent = std::chrono::steady_clock::now();
    int status = 0;
    for (int i = 0; i < 1000 && waitpid(child, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return {false, 99};
    }
    return {WIFSIGNALED(status) && WTERMSIG(status) == signal,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count()};
}

// A rotator that is at 0 and stays there, each command kept.
struct RecordingRotator {
    std::mutex lock;
    std::vector<std::string> commands;
    testing::StandInRotator daemon{[this](const std::string& command) -> std::optional<std::string> {
        std::lock_guard<std::mutex> hold(lock);
        commands.push_back(command);
        if (command == "\\dump_caps") return "Min Azimuth:\t0.0\nMax Azimuth:\t360.0\nRPRT 0\n";
        if (command == "p") return "0.0\n0.0\n";
        return "RPRT 0\n";
    }};
    bool got(const std::string& command) {
        std::lock_guard<std::mutex> hold(lock);
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
};

TEST(SpotsFromANode, LoggedInWithEveryOptionRefusedThenEachSpotALine) {
    std::mutex lock;
    std::string heard;
    StandInNode node([&](testing::Socket connection, int) {
        StandInNode::send(connection,
                          "\xff\xfd\x01\xff\xfb\x03Welcome to the stand-in node\r\nPlease enter your call: ");
        std::string got = StandInNode::receiveUntil(connection, "set/filter\r\n");
        // Garbage, a line of 100 KiB, then the spots.
        std::string garbage;
        for (unsigned i = 0; i < 2000000; ++i) garbage += static_cast<char>((i * 7919u) % 251 + 1);
        StandInNode::send(connection, garbage + "\n" + std::string(100 * 1024, 'x') + "\n" + SPOTS);
        got += StandInNode::receiveUntil(connection, "never", 1);
        std::lock_guard<std::mutex> hold(lock);
        heard = got;
    });
    ScratchFolder folder;
    startFolder(folder);
    ASSERT_EQ(spots(folder, node.address() + " --count=3 --send=set/filter" + HEARD_AT), 0) << folder.read("err.txt");
    // The node's side ends as the program closes the connection: wait for it.
    for (int i = 0; i < 300; ++i) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (!heard.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_THAT(heard, HasSubstr("\xff\xfc\x01\xff\xfe\x03"));  // WONT ECHO, DONT SGA
        EXPECT_THAT(heard, HasSubstr("W9XYZ\r\nset/filter\r\n"));
    }
    const std::string out = folder.read("out.txt");
    // The comment beyond the mode and the report; the split from the DX's frequency.
    EXPECT_THAT(out, HasSubstr("\n12:34  14025.0 CW   JA1ABC     Japan         323.0  6,325 night      strong\n"));
    EXPECT_THAT(out, HasSubstr("\n00:32   7003.0 CW   VP8XYZ     Falkland Is.  161.1  6,601 grey  +1   ?[2J?]0;pw.\n"));
    EXPECT_THAT(out, HasSubstr("\n23:59  50313.0 FT8  W1AW/MM    maritime mo.\n")) << "no blank at a line's end";
    EXPECT_THAT(out, Not(HasSubstr("\x1b"))) << "an escape from the wire reached the terminal";
    EXPECT_THAT(out, Not(HasSubstr("\x07")));
    for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        EXPECT_LE(end - at, 80u) << out.substr(at, end - at);
    }
}

TEST(SpotsFromANode, ADroppedConnectionIsMadeAgain) {
    StandInNode node([&](testing::Socket connection, int number) {
        StandInNode::send(connection, "login: ");
        StandInNode::receiveUntil(connection, "\r\n");
        if (number == 0) {
            StandInNode::send(connection, "DX de W3LPL:     14025.0  JA1A");  // then a reset
            struct linger reset {
                1, 0
            };
            ::setsockopt(static_cast<int>(connection), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            return;
        }
        StandInNode::send(connection, SPOTS);
        StandInNode::receiveUntil(connection, "never", 2);
    });
    ScratchFolder folder;
    startFolder(folder);
    ASSERT_EQ(spots(folder, node.address() + " --count=2 --login=W9XYZ-1"), 0) << folder.read("err.txt");
    EXPECT_THAT(testing::asOneLine(folder.read("err.txt")),
                HasSubstr("the node at " + node.address() + " closed the connection; connecting again in 1 s"));
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("JA1ABC"));
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("JA1A ")));
}

TEST(SpotsFromANode, ASilentNodeARefusedLoginAndAnUnknownNameAreMessages) {
    StandInNode silent([](testing::Socket connection, int) { StandInNode::receiveUntil(connection, "never", 3); });
    StandInNode refusing([](testing::Socket connection, int) {
        StandInNode::send(connection, "login: ");
        StandInNode::receiveUntil(connection, "\r\n");
        StandInNode::send(connection, "Sorry, W9XYZ is not a valid call\r\n");
    });
    ScratchFolder folder;
    startFolder(folder);
    EXPECT_EQ(spots(folder, silent.address() + " --timeout=0.5"), 1);
    EXPECT_THAT(folder.read("err.txt"), HasSubstr("sent no login prompt in 0.5 seconds"));
    EXPECT_EQ(spots(folder, refusing.address()), 1);
    EXPECT_THAT(testing::asOneLine(folder.read("err.txt")), HasSubstr("just after the login W9XYZ"));
    EXPECT_THAT(folder.read("err.txt"), HasSubstr("not a valid call"));
    EXPECT_EQ(spots(folder, "no-such-node.invalid"), 1);
    EXPECT_THAT(testing::asOneLine(folder.read("err.txt")),
                HasSubstr("no-such-node.invalid (no-such-node.invalid:7300) is not known"));
    EXPECT_EQ(spots(folder, "- --csv < /dev/null"), 0);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("time_utc,frequency_khz,band,mode,call,entity"));
}

TEST(SpotsFromStandardInput, FiltersAndTheBeamFollowing) {
    ScratchFolder folder;
    startFolder(folder);
    folder.write("spots.txt", SPOTS +
                                  "DX de G4ABC:   144300.0  EA8ZZ   tropo     1200Z IO91\n"
                                  "DX de N0XX:     1800.0  VK9XX  edge 1201Z");
    ASSERT_EQ(spots(folder, "- --band=20m --band=2m < spots.txt"), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("JA1ABC"));
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("EA8ZZ"));
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("VP8XYZ")));
    ASSERT_EQ(spots(folder, "- --continent=oc < spots.txt"), 0);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("VK9XX"));  // the last line, without its line end
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("JA1ABC")));
    ASSERT_EQ(spots(folder, "- --dx=vp8 --spotter-continent=EU < spots.txt"), 0);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("VP8XYZ"));
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("EA8ZZ")));
    // The beam follows the first spot; the next come within --hold.
    std::mutex lock;
    std::vector<std::string> commands;
    testing::StandInRotator rotator([&](const std::string& command) -> std::optional<std::string> {
        std::lock_guard<std::mutex> hold(lock);
        commands.push_back(command);
        if (command == "\\dump_caps") return "Min Azimuth:\t0.0\nMax Azimuth:\t360.0\nRPRT 0\n";
        if (command == "p") return "0.0\n0.0\n";
        return "RPRT 0\n";
    });
    ASSERT_EQ(spots(folder, "- --turn --rotator=" + rotator.address() + " < spots.txt"), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("JA1ABC"));
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("\n      turning the beam to 323.0 degrees\n"));
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("P "); }),
              1);
    EXPECT_THAT(commands, ::testing::Contains("P 323.0 0"));
}

// A node that floods telnet options and never reads: the program's answers
// fill the connection, and Ctrl-C still ends it at once, the turn it sent
// stopped.
TEST(SpotsFromANode, AFloodOfOptionsToAProgramThatCantSendEndsWithCtrlC) {
    std::atomic<bool> stop = false;
    std::atomic<int> flooded = 0;
    StandInNode node([&](testing::Socket connection, int) {
        StandInNode::send(connection, "login: ");
        StandInNode::receiveUntil(connection, "\r\n");
        StandInNode::send(connection, SPOTS.substr(0, SPOTS.find('\n') + 1));
        const std::string flood = [] {
            std::string bytes;
            for (int i = 0; i < 4096; ++i) bytes += "\xff\xfd\x01";
            return bytes;
        }();
        while (!stop) {
            StandInNode::send(connection, flood);  // and never a byte read
            ++flooded;
        }
    });
    RecordingRotator rotator;
    ScratchFolder folder;
    startFolder(folder);
    // The signal once the turn is sent and the flood has stalled (for 0.2 s
    // of checks): the program's answers fill the connection, and it reads no
    // more.
    int seen = -1, still = 0;
    const Ended ended = interrupted(
        folder, node.address() + " --turn --rotator=" + rotator.daemon.address() + " > out.txt 2> err.txt", [&] {
            still = flooded == seen ? still + 1 : 0;
            seen = flooded;
            return rotator.got("P 323.0 0") && seen > 0 && still >= 20;
        });
    stop = true;
    EXPECT_TRUE(ended.signalled) << folder.read("err.txt");
    EXPECT_LT(ended.seconds, 2);
    EXPECT_TRUE(rotator.got("P 323.0 0"));
    EXPECT_TRUE(rotator.got("S")) << "the turn in flight stopped";
}

// Standard output that nobody reads (a pipe into a program that sleeps):
// Ctrl-C ends the program all the same, and the turn is stopped.
TEST(SpotsFromStandardInput, ABlockedScreenEndsWithCtrlC) {
    RecordingRotator rotator;
    ScratchFolder folder;
    startFolder(folder);
    std::string many;
    for (int i = 0; i < 20000; ++i) many += SPOTS;
    folder.write("spots.txt", many);
    // A FIFO held open and never read: the screen takes 64 KiB, then nothing.
    const std::string fifo = (folder.path() / "screen").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The signal once the turn is sent and the FIFO is full (the program's
    // writes of a line or so are whole or wait).
    const Ended ended = interrupted(
        folder, "- --turn --repeats --rotator=" + rotator.daemon.address() + " < spots.txt > screen 2> err.txt", [&] {
            int waiting = 0;
            return rotator.got("P 323.0 0") && ioctl(reader, FIONREAD, &waiting) == 0 &&
                   waiting > fcntl(reader, F_GETPIPE_SZ) - PIPE_BUF;  // no room for another line
        });
    close(reader);
    EXPECT_TRUE(ended.signalled) << folder.read("err.txt");
    EXPECT_LT(ended.seconds, 2) << folder.read("err.txt");
    EXPECT_TRUE(rotator.got("S"));
}

// A node that restarts: refused for a while on its port, then back; the
// spots after it arrive.
TEST(SpotsFromANode, ANodeThatRestartsIsWaitedFor) {
    std::atomic<bool> served = false;
    auto first = std::make_unique<StandInNode>([&](testing::Socket connection, int) {
        StandInNode::send(connection, "login: ");
        StandInNode::receiveUntil(connection, "\r\n");
        StandInNode::send(connection, SPOTS.substr(0, SPOTS.find('\n') + 1));
        served = true;
    });
    const int port = first->port();
    ScratchFolder folder;
    startFolder(folder);
    const std::string address = first->address();
    std::thread program([&] { spots(folder, address + " --count=2 --repeats"); });  // a spot from each
    while (!served) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    first.reset();  // gone: the program's next tries are refused
    const std::string refused = "(Connection refused); connecting again in 2 s";
    for (int i = 0; i < 2000 && testing::asOneLine(folder.read("err.txt")).find(refused) == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    StandInNode second(
        [&](testing::Socket connection, int) {
            StandInNode::send(connection, "login: ");
            StandInNode::receiveUntil(connection, "\r\n");
            StandInNode::send(connection, SPOTS);
            StandInNode::receiveUntil(connection, "never", 2);
        },
        port);
    program.join();
    const std::string err = testing::asOneLine(folder.read("err.txt"));
    EXPECT_THAT(err, HasSubstr(refused));
    const std::string out = folder.read("out.txt");
    EXPECT_NE(out.find("JA1ABC"), out.rfind("JA1ABC")) << err;
}

// What an operator reads on the line: the mode (the comment's word, else
// the band plan's), the spotter and the comment, the sun at the station,
// a repeat shown once, the solar figures; and CSV cells a spreadsheet
// would run as formulas written as texts.
TEST(SpotsFromStandardInput, ModeCommentRepeatsSolarFiguresAndFormulaCells) {
    ScratchFolder folder;
    startFolder(folder);
    folder.write("spots.txt",
                 "DX de W3LPL:     14025.0  JA1ABC       CQ NA                          1234Z\n"
                 "DX de DL1ABC-2:  14195.0  VP8LP        SSB 59 up 5                    1236Z\n"
                 "DX de K1TTT:     14074.0  3D2AG        -12dB                          1237Z\n"
                 "DX de G4ABC:     14025.2  JA1ABC       599 tnx QSO                    1240Z\n"
                 "WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms\n"
                 "DX de W3LPL:     14025.0  JA1ABC       =HYPERLINK(\"http://x\",\"y\") 1250Z\n");
    ASSERT_EQ(spots(folder, "- < spots.txt" + HEARD_AT), 0) << folder.read("err.txt");
    const std::string out = folder.read("out.txt");
    EXPECT_THAT(out, HasSubstr("\n12:34 at the station: night\n"));
    EXPECT_THAT(out, HasSubstr("\n12:34  14025.0 CW   JA1ABC     Japan         323.0  6,325 night      CQ NA\n"));
    EXPECT_THAT(out, HasSubstr("\n12:36  14195.0 SSB  VP8LP      Falkland Is.  161.1  6,601 day   +5\n"));
    EXPECT_THAT(out, HasSubstr("\n12:37  14074.0 FT8  3D2AG      Fiji          257.5  7,103 night\n"));
    EXPECT_THAT(out, HasSubstr("\n12:37  14074.0 FT8  3D2AG"));
    EXPECT_THAT(out, Not(HasSubstr("12:40"))) << "the same call on the same band within 10 minutes";
    EXPECT_THAT(out, HasSubstr("\n12:50 at the station: the grey line\n12:50  14025.0 CW   JA1ABC"));
    EXPECT_THAT(out, HasSubstr("\nWWV 18 UTC: solar flux 150, A 5, K 1; No Storms -> No Storms (W0MU)\n"));
    ASSERT_EQ(spots(folder, "- --repeats --comments --mode=cw < spots.txt" + HEARD_AT), 0);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("12:40  14025.2 CW   JA1ABC"));
    EXPECT_THAT(folder.read("out.txt"), HasSubstr(" night\n      W3LPL: CQ NA\n"));
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("VP8LP")));
    // The bell for a watched call; the mark under its line.
    ASSERT_EQ(spots(folder, "- --watch=VP8 --bell < spots.txt" + HEARD_AT), 0);
    const std::string belled = folder.read("out.txt");
    EXPECT_THAT(belled, HasSubstr(" +5\n      watched\n\a12:37"));
    EXPECT_EQ(std::count(belled.begin(), belled.end(), '\a'), 1);
    ASSERT_EQ(spots(folder, "- --csv < spots.txt" + HEARD_AT), 0);
    const std::string csv = folder.read("out.txt");
    EXPECT_THAT(csv, HasSubstr(",SSB,VP8LP,"));
    EXPECT_THAT(csv, HasSubstr(",night,grey,W3LPL,,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",,\r\n"));
    EXPECT_THAT(csv, HasSubstr(",'-12dB,"));
    EXPECT_THAT(csv, Not(HasSubstr("WWV")));
}

// With a log: a spot of an entity worked on its band, but not in its mode,
// is a new mode.
TEST(SpotsFromStandardInput, ANewModeForWhatTheLogHasInAnotherOnly) {
    ScratchFolder folder;
    startFolder(folder);
    folder.write("log.adi", "<CALL:6>JA1XYZ<BAND:3>20m<MODE:2>CW<EOR>");
    folder.write("spots.txt",
                 "DX de W3LPL:     14195.0  JA1ABC       SSB up 5                       1234Z\n"
                 "DX de W3LPL:     14025.0  JA1ABD       CW                             1235Z\n");
    ASSERT_EQ(spots(folder, "- --log=log.adi --needed < spots.txt"), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("JA1ABC"));
    EXPECT_THAT(folder.read("out.txt"), HasSubstr(" night MODE +5\n"));
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("JA1ABD"))) << "worked there in CW";
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

// The most memory the program took, in KiB, reading `calls` distinct spots
// all stamped with one minute from a pipe.
long mostMemoryFor(const ScratchFolder& folder, long calls) {
    int input[2];
    EXPECT_EQ(pipe(input), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        close(input[0]), close(input[1]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        execl(BEAMHEADING_BINARY, "beamheading", "spots", "-", "--csv", "--at=2026-12-21T13:00Z",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    std::string lines;
    for (long i = 0; i < calls; ++i) {
        lines += "DX de W3LPL:     14025.0  JA" + std::to_string(1000000 + i) + "       CW                 1234Z\n";
        if (lines.size() > 1 << 16 || i + 1 == calls) {
            for (std::size_t at = 0; at < lines.size();) {
                const ssize_t wrote = ::write(input[1], lines.data() + at, lines.size() - at);
                if (wrote <= 0) break;
                at += static_cast<std::size_t>(wrote);
            }
            lines.clear();
        }
    }
    close(input[1]);
    int status = 0;
    rusage used{};
    wait4(child, &status, 0, &used);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return used.ru_maxrss;
}

// A node that stamps every spot with one minute: the repeat window's memory
// stays flat however many calls it sends.
TEST(SpotsFromStandardInput, AMillionCallsInOneMinuteTakeNoMoreMemoryThanAThousand) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator holds freed memory back: measured in the plain builds";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "a sanitizer's allocator holds freed memory back: measured in the plain builds";
#endif
#endif
    ScratchFolder folder;
    startFolder(folder);
    const long thousand = mostMemoryFor(folder, 1000);
    const long million = mostMemoryFor(folder, 1'000'000);
    EXPECT_LT(million, 2 * thousand) << thousand << " KiB for a thousand calls";
}

}  // namespace
}  // namespace beamheading
