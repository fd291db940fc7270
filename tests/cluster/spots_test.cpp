// The real program against a stand-in DX cluster node that logs it in,
// streams spots and misbehaves (a reset half way through a line, silence, a
// refused login, garbage, a line of 100 KiB, escape sequences), the beam
// following with --turn.

#include <sys/socket.h>
#include <sys/wait.h>

#include <mutex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// Shared by the tests below, which rely on the order: JA1ABC comes first, so it is the one the
// beam follows. The second comment carries terminal sequences that clear the screen and set the
// window title, and the third call is a ship's, with no fixed place.
const std::string SPOTS =
    "DX de W3LPL:     14025.0  JA1ABC       CW 599 strong                  1234Z FN20\r\n"
    "DX de DL1ABC:     7003  VP8XYZ  \x1b[2J\x1b]0;pwned\x07 up 1          0102Z\r\n"
    "DX de K1TTT:    50313.0  W1AW/MM                               2359Z\r\n";

// The station stands at 40 N, 90 W, and the headings and distances expected below are measured
// from there. Its call, W9XYZ, is the login sent when no --login is given.
void startFolder(const ScratchFolder& folder) {
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
}

// A run that hangs is stopped after 30 seconds and then fails on its exit status. Each run
// overwrites out.txt and err.txt, so they must be read before the next one.
int spots(const ScratchFolder& folder, const std::string& arguments) {
    return runInFolder(folder, "timeout 30 \"$BEAMHEADING\" spots " + arguments + " > out.txt 2> err.txt");
}

TEST(SpotsFromANode, LoggedInWithEveryOptionRefusedThenEachSpotALine) {
    // Guards `heard`, which the node's handler writes and the test reads.
    std::mutex lock;
    std::string heard;
    StandInNode node([&](testing::Socket connection, int) {
        StandInNode::send(connection,
                          "\xff\xfd\x01\xff\xfb\x03Welcome to the stand-in node\r\nPlease enter your call: ");
        // Nothing more is sent until the login and the --send command have arrived; `got` keeps
        // the telnet answers that came before them.
        std::string got = StandInNode::receiveUntil(connection, "set/filter\r\n");
        // Garbage, a line of 100 KiB, then the spots.
        std::string garbage;
        // The values run from 1 to 251: i = 0 gives 1 and i = 1 gives 139. Neither a null nor the
        // telnet byte 0xff occurs, but line feeds do, so the garbage arrives as many lines.
        for (unsigned i = 0; i < 2000000; ++i) garbage += static_cast<char>((i * 7919u) % 251 + 1);
        // The line feed after the garbage closes its last piece, and the one after the x's lets
        // the first spot start on a line of its own.
        StandInNode::send(connection, garbage + "\n" + std::string(100 * 1024, 'x') + "\n" + SPOTS);
        // Waits for a text that isn't expected, to keep the connection open while the program
        // reads the spots.
        got += StandInNode::receiveUntil(connection, "never", 1);
        std::lock_guard<std::mutex> hold(lock);
        heard = got;
    });
    ScratchFolder folder;
    startFolder(folder);
    ASSERT_EQ(spots(folder, node.address() + " --count=3 --send=set/filter"), 0) << folder.read("err.txt");
    {
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_THAT(heard, HasSubstr("\xff\xfc\x01\xff\xfe\x03"));  // WONT ECHO, DONT SGA
        EXPECT_THAT(heard, HasSubstr("W9XYZ\r\nset/filter\r\n"));
    }
    const std::string out = folder.read("out.txt");
    EXPECT_THAT(out, HasSubstr("\n12:34  14025.0 20m  JA1ABC     Japan             AS  323.0  6,325 "));
    EXPECT_THAT(out, HasSubstr("01:02   7003.0 40m  VP8XYZ     Falkland Islands  SA  161.1  6,601 "));
    // A maritime mobile has no known position, so words stand where the other rows have an entity,
    // heading and distance.
    EXPECT_THAT(out, HasSubstr("23:59  50313.0 6m   W1AW/MM    maritime mobile "));
    EXPECT_THAT(out, Not(HasSubstr("\x1b"))) << "an escape from the wire reached the terminal";
    EXPECT_THAT(out, Not(HasSubstr("\x07")));
    // Measures each finished line in bytes, without its line feed, against an 80-column screen.
    for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        EXPECT_LE(end - at, 80u) << out.substr(at, end - at);
    }
}

TEST(SpotsFromANode, ADroppedConnectionIsMadeAgain) {
    StandInNode node([&](testing::Socket connection, int number) {
        StandInNode::send(connection, "login: ");
        StandInNode::receiveUntil(connection, "\r\n");
        // Only the first connection breaks off; the next one gets the full spots.
        if (number == 0) {
            StandInNode::send(connection, "DX de W3LPL:     14025.0  JA1A");  // then a reset
            // Lingering switched on with a time of zero makes the close send a reset instead of an
            // orderly end.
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
    EXPECT_THAT(folder.read("err.txt"),
                HasSubstr("the connection to " + node.address() + " dropped; connecting again in 1 s"));
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("JA1ABC"));
    // The half line from the first connection must not come out as a spot. The space matters:
    // "JA1A" alone would also match JA1ABC.
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("JA1A ")));
}

TEST(SpotsFromANode, ASilentNodeARefusedLoginAndAnUnknownNameAreMessages) {
    // The node stays silent for longer than the 0.5 seconds the program is given, so it is the
    // program that gives up.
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
    EXPECT_THAT(folder.read("err.txt"), HasSubstr("refused the login W9XYZ"));
    EXPECT_THAT(folder.read("err.txt"), HasSubstr("not a valid call"));
    // The .invalid domain is reserved and never resolves, so this needs no network.
    EXPECT_EQ(spots(folder, "no-such-node.invalid"), 1);
    EXPECT_THAT(folder.read("err.txt"), HasSubstr("no-such-node.invalid is not known"));
    // A lone "-" reads standard input. Empty input is no fault, and the CSV heading is still
    // written.
    EXPECT_EQ(spots(folder, "- --csv < /dev/null"), 0);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("time_utc,frequency_khz,band,call,entity"));
}

TEST(SpotsFromStandardInput, FiltersAndTheBeamFollowing) {
    ScratchFolder folder;
    startFolder(folder);
    // Adds a 2m spot from a European spotter and one at the very edge of 160m, left without a line
    // end.
    folder.write("spots.txt", SPOTS +
                                  "DX de G4ABC:   144300.0  EA8ZZ   tropo     1200Z IO91\n"
                                  "DX de N0XX:     1800.0  VK9XX  edge 1201Z");
    // Repeated --band options widen the choice: a spot on either band passes.
    ASSERT_EQ(spots(folder, "- --band=20m --band=2m < spots.txt"), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("JA1ABC"));
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("EA8ZZ"));
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("VP8XYZ")));
    ASSERT_EQ(spots(folder, "- --continent=oc < spots.txt"), 0);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("VK9XX"));  // the last line, without its line end
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("JA1ABC")));
    // Different filters must all hold: EA8ZZ also has a European spotter, but its call doesn't
    // start with VP8.
    ASSERT_EQ(spots(folder, "- --dx=vp8 --spotter-continent=EU < spots.txt"), 0);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("VP8XYZ"));
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("EA8ZZ")));
    // The beam follows the first spot; the next come within --hold.
    std::mutex lock;
    std::vector<std::string> commands;
    // Plays a rotator that can turn from 0 to 360 degrees and points north. Every command is
    // recorded, and those without a reply of their own are answered with success.
    testing::StandInRotator rotator([&](const std::string& command) -> std::optional<std::string> {
        std::lock_guard<std::mutex> hold(lock);
        commands.push_back(command);
        if (command == "\\dump_caps") return "Min Azimuth:\t0.0\nMax Azimuth:\t360.0\nRPRT 0\n";
        if (command == "p") return "0.0\n0.0\n";
        return "RPRT 0\n";
    });
    ASSERT_EQ(spots(folder, "- --turn --rotator=" + rotator.address() + " < spots.txt"), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("JA1ABC"));
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("\n      the beam turned to 323.0 degrees\n"));
    std::lock_guard<std::mutex> hold(lock);
    // Five spots go in but only one turn comes out, since the later ones fall within the hold
    // time.
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("P "); }),
              1);
    // Azimuth to a tenth of a degree, then an elevation of 0; the same 323.0 is printed under the
    // spot.
    EXPECT_THAT(commands, ::testing::Contains("P 323.0 0"));
}

}  // namespace
}  // namespace beamheading
