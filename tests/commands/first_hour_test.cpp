// What a new operator meets in the first hour, through the real program: an
// empty folder, the station set from the command line, calls as typed, the
// heading sort, the station's own place, a rotator address left empty, the
// map on a terminal, each command's own help.

#include <atomic>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "failure_of.h"
#include "run_in_folder.h"
#include "scratch_folder.h"
#include "stand_in_rotator.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::runInFolder;
using testing::ScratchFolder;
using ::testing::StartsWith;

// The shell expands $BEAMHEADING and splits the arguments, so quoting within them is the caller's
// business. Both output files are replaced by each run: read them before the next one. The result
// is the exit status; these tests expect 0 for success, 1 for a failure of the work and 2 for a
// usage fault.
int run(const ScratchFolder& folder, const std::string& arguments) {
    return runInFolder(folder, "\"$BEAMHEADING\" " + arguments + " > out.txt 2> err.txt");
}

TEST(FirstHour, AnEmptyFolderUsesTheStarterTableAndSaysSoOnce) {
    ScratchFolder folder;
    ASSERT_EQ(run(folder, "list --from=FN31pr"), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("out.txt"), StartsWith("   1 Kabul, Afghanistan"));
    const std::string err = testing::asOneLine(folder.read("err.txt"));
    EXPECT_THAT(err, HasSubstr("beamheading: no city table here: using the starter table "));
    EXPECT_THAT(err, HasSubstr(" copy it here:   cp "));
    EXPECT_EQ(err.find("no city table"), err.rfind("no city table")) << "said once";
    // A table here is the table; nothing is said.
    folder.write("location.dat", "\"Quito\",\"Ecuador\",-0.22,78.5\r\n");
    ASSERT_EQ(run(folder, "list --from=FN31pr"), 0);
    EXPECT_THAT(folder.read("out.txt"), StartsWith("   1 Quito, Ecuador"));
    EXPECT_EQ(folder.read("err.txt"), "");
}

TEST(FirstHour, TheStationWrittenAndShownFromTheCommandLine) {
    ScratchFolder folder;
    EXPECT_EQ(run(folder, "station"), 1);
    EXPECT_THAT(folder.read("err.txt"), HasSubstr("the station file (station.dat) is not in the current folder"));
    // A southern station, typed unambiguously.
    ASSERT_EQ(run(folder, "station VK2ABC 33:52S,151:13E --name='Jo Bloggs' --city=Sydney --state=NSW"), 0)
        << folder.read("err.txt");
    EXPECT_EQ(folder.read("out.txt"),
              "Stored in the station file:\nStation VK2ABC: Jo Bloggs, Sydney, NSW\n"
              "at 33\u00b052' S, 151\u00b013' E, grid QF56od\n");
    // Degrees and minutes added as the station's dialogue adds them (-33, -52).
    EXPECT_EQ(folder.read("Station.dat"),
              "\"VK2ABC\",\"Jo\",\"Bloggs\",\"\",\"Sydney\",\"NSW\",-33.86666,-151.2167\r\n");
    ASSERT_EQ(run(folder, "station"), 0);
    EXPECT_EQ(folder.read("out.txt"),
              "Station VK2ABC: Jo Bloggs, Sydney, NSW\nat 33\u00b052' S, 151\u00b013' E, grid QF56od\n");
    ASSERT_EQ(run(folder, "station W1AW FN31pr"), 0);
    // The square's centre, 72 deg 42.5 min W, is kept as 72.70833: 42.4998 minutes.
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("at 41\u00b044' N, 72\u00b042' W, grid FN31pr"));
    EXPECT_EQ(run(folder, "station W1AW"), 2);
    EXPECT_EQ(run(folder, "station W1AW FN31pr --name='a\"b'"), 2);
    // A call and a position make a new record of what is given; a text
    // alone changes that text of the present record.
    ASSERT_EQ(run(folder, "station K1ABC 40N,90W --name='Ann Lee' --street='1 Main St' --state=CT"), 0);
    ASSERT_EQ(run(folder, "station W9XYZ 33:52S,151:13E --city=Sydney"), 0);
    EXPECT_EQ(folder.read("Station.dat"), "\"W9XYZ\",\"\",\"\",\"\",\"Sydney\",\"\",-33.86666,-151.2167\r\n");
    ASSERT_EQ(run(folder, "station --state=NSW"), 0) << folder.read("err.txt");
    EXPECT_EQ(folder.read("Station.dat"), "\"W9XYZ\",\"\",\"\",\"\",\"Sydney\",\"NSW\",-33.86666,-151.2167\r\n");
    // The typed position's own digits, correctly rounded, as the menus store them.
    ASSERT_EQ(run(folder, "station K1ABC 0:5.8N,144:21.8E"), 0);
    EXPECT_EQ(folder.read("Station.dat"), "\"K1ABC\",\"\",\"\",\"\",\"\",\"\",0.09666667,-144.3633\r\n");
    EXPECT_EQ(run(folder, "station W1AW -33,52"), 2) << "a signed number is no position of the command line";
}

TEST(FirstHour, CallsAsTypedTheHeadingSortAndTheStationsOwnPlace) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    ASSERT_EQ(
        runInFolder(folder,
                    "printf 'JA1ABC  W1AW\\nW1AW. VK2XX\\n' | \"$BEAMHEADING\" call ' KH6XX ' - > out.txt 2> err.txt"),
        1);
    const std::string out = folder.read("out.txt");
    EXPECT_THAT(out, HasSubstr("   1 KH6XX "));
    EXPECT_THAT(out, HasSubstr("   2 JA1ABC "));
    EXPECT_THAT(out, HasSubstr("   4 W1AW.: no entity (not a call sign: letters, digits and '/' only)"));
    EXPECT_THAT(out, HasSubstr("   5 VK2XX "));
    // One fault, one status, whether typed or read: no call sign is a line
    // of its own and status 1; no call at all is a command line's fault.
    EXPECT_EQ(run(folder, "call W1AW-1"), 1);
    EXPECT_THAT(folder.read("out.txt"),
                HasSubstr("   1 W1AW-1: no entity (not a call sign: letters, digits and '/' only)"));
    EXPECT_EQ(runInFolder(folder, "printf 'W1AW-1\\n' | \"$BEAMHEADING\" call - > out.txt 2> err.txt"), 1);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("   1 W1AW-1: no entity (not a call sign"));
    EXPECT_EQ(run(folder, "call"), 2);
    EXPECT_EQ(runInFolder(folder, "\"$BEAMHEADING\" call - < /dev/null > out.txt 2> err.txt"), 2);
    EXPECT_THAT(testing::asOneLine(folder.read("err.txt")), HasSubstr("none came on standard input"));
    // The calls of standard input in the "-"'s place among those given; an
    // empty word is a command line's fault.
    EXPECT_EQ(runInFolder(folder, "printf 'JA1ABC VK2XX\\n' | \"$BEAMHEADING\" call W1AW - KH6XX > out.txt 2> err.txt"),
              0);
    const std::string ordered = folder.read("out.txt");
    EXPECT_THAT(ordered, HasSubstr("   1 W1AW "));
    EXPECT_THAT(ordered, HasSubstr("   2 JA1ABC "));
    EXPECT_THAT(ordered, HasSubstr("   3 VK2XX "));
    EXPECT_THAT(ordered, HasSubstr("   4 KH6XX "));
    EXPECT_EQ(run(folder, "call ''"), 2);
    // A heading printed 0.0 sorts before one printed 0.1, not after 359.9.
    // B's 359.96 is printed 0.0: it sorts with D's 0.0, before C's 0.1 and A's 359.9.
    folder.write("location.dat",
                 "\"A\",\"\",60,0.1\r\n\"B\",\"\",89.99,90.5\r\n\"C\",\"\",60,-0.1\r\n"
                 "\"D\",\"\",45,-0.0003\r\n");
    ASSERT_EQ(run(folder, "list --sort=heading --from=0N,0.0001W"), 0);
    const std::string sorted = folder.read("out.txt");
    EXPECT_LT(sorted.find("  2 B"), sorted.find("  4 D"));
    EXPECT_LT(sorted.find("  4 D"), sorted.find("  3 C"));
    EXPECT_LT(sorted.find("  3 C"), sorted.find("  1 A"));
    ASSERT_EQ(run(folder, "to 40N,90W FN31pr --csv"), 0);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("1,\"40N,90W\",,40,-90,EN50aa,,0.0,0.0,,"));
    ASSERT_EQ(run(folder, "to 40N,90W"), 0);
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("degrees")));
}

TEST(FirstHour, AnEmptyRotatorAddressTurnsNothing) {
    // Atomic, so that the count can be read here even if the rotator's handler runs on another
    // thread.
    std::atomic<int> commands = 0;
    testing::StandInRotator rotator([&](const std::string&) -> std::optional<std::string> {
        ++commands;
        return "RPRT 0\n";
    });
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    for (const char* address : {"''", "127.0.0.1:99999", ":4533"}) {
        // The environment names a rotator that would answer. If a bad --rotator were passed over
        // in favour of the environment, the turn would go there and be counted. '' is the shell's
        // empty word, so the program receives --rotator= with nothing after it.
        EXPECT_EQ(runInFolder(folder, "BEAMHEADING_ROTATOR=" + rotator.address() +
                                          " \"$BEAMHEADING\" turn 90 --rotator=" + address + " > out.txt 2> err.txt"),
                  2)
            << address;
        EXPECT_THAT(folder.read("err.txt"), HasSubstr("Try 'beamheading --help'"));
    }
    EXPECT_EQ(commands, 0) << "the environment's rotator was not turned";
}

TEST(FirstHour, TheMapOnATerminalAndEachCommandsOwnHelp) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    // script runs the command on a pseudo-terminal, so the program finds a terminal where its
    // output goes; a plain redirection would not show that. -e passes on the command's exit
    // status, and /dev/null takes the session record. The outer shell expands the program's path,
    // and the single quotes keep it one word for the inner one.
    EXPECT_EQ(runInFolder(folder, "script -qec \"'$BEAMHEADING' map\" /dev/null > out.txt 2>&1"), 2);
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("give -o FILE"));
    EXPECT_THAT(folder.read("out.txt"), Not(HasSubstr("<svg")));
    for (const char* command : {"list", "map", "call", "spots", "log", "station", "turn"}) {
        ASSERT_EQ(run(folder, std::string(command) + " --help"), 0) << command;
        EXPECT_THAT(folder.read("out.txt"), StartsWith(std::string("Usage: beamheading ") + command)) << command;
        const std::string help = folder.read("out.txt");
        // Walks the help from one line end to the next: at is the start of a line and end its
        // newline, so end - at is the length without the newline.
        for (std::size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1) {
            EXPECT_LE(end - at, 80u) << help.substr(at, end - at);
        }
    }
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

TEST(FirstHour, ALabelOfTheEntityMapTypedBackIsThatEntitysPath) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    // CE9 is Antarctica's label (its call lookup is South Shetland's), 3D2/r Rotuma's.
    ASSERT_EQ(run(folder, "map --dxcc --to=CE9 --to=3D2/r --cty=" BEAMHEADING_DATA_DIR "/cty.dat -o m.svg"), 0)
        << folder.read("err.txt");
    // The > and < pin the whole text of the label. The numbers can be checked by hand: from 40 N
    // to the South Pole is 130 degrees due south, and 130/360 of the 24,857.3 miles round the
    // earth is 8,976.
    EXPECT_THAT(folder.read("m.svg"), HasSubstr(">CE9 180.0\u00b0, 8,976 mi<"));
    EXPECT_THAT(folder.read("m.svg"), HasSubstr(">3D2/r 262.2\u00b0, 6,918 mi<"));
}

TEST(FirstHour, ACallsPathOnTheEntityMapGoesToItsCallArea) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    // Perth, as `to` has it; the middle of Australia is 281.7 degrees, 9,734 miles.
    ASSERT_EQ(run(folder, "to VK6AA --cty=" BEAMHEADING_DATA_DIR "/cty.dat"), 0) << folder.read("err.txt");
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("VK6AA: Australia, Western Australia       283.0 degrees     10,890"));
    ASSERT_EQ(run(folder, "map --dxcc --to=VK6AA --cty=" BEAMHEADING_DATA_DIR "/cty.dat -o m.svg"), 0)
        << folder.read("err.txt");
    EXPECT_THAT(folder.read("m.svg"), HasSubstr(">VK6AA 283.0\u00b0, 10,890 mi<"));
    ASSERT_EQ(run(folder, "map --dxcc --to=VK6AA --areas=none --cty=" BEAMHEADING_DATA_DIR "/cty.dat -o m.svg"), 0)
        << folder.read("err.txt");
    EXPECT_THAT(folder.read("m.svg"), HasSubstr(">VK 281.7\u00b0, 9,734 mi<"));
}

TEST(FirstHour, SpotsOfWhatTheLogLacksOnly) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    folder.write("log.adi", "<EOH><CALL:6>JA1ABC<BAND:3>20m<MODE:2>CW<EOR><CALL:5>VK2XX<BAND:3>40m<EOR>");
    folder.write("spots.txt",
                 "DX de W3LPL:     14025.0  JA7XYZ       CW                             1234Z\n"
                 "DX de W3LPL:     14025.0  VK3ABC       CW                             1235Z\n"
                 "DX de W3LPL:     14025.0  ZS6AB        CW                             1236Z\n");
    ASSERT_EQ(run(folder, "spots - --log=log.adi --needed --cty=" BEAMHEADING_DATA_DIR "/cty.dat < spots.txt"), 0)
        << folder.read("err.txt");
    const std::string out = folder.read("out.txt");
    EXPECT_THAT(out, Not(HasSubstr("JA7XYZ"))) << "Japan is worked on 20 m CW";
    EXPECT_THAT(out, HasSubstr("VK3ABC"));
    EXPECT_THAT(out, HasSubstr(" night BAND\n"));
    EXPECT_THAT(out, HasSubstr("ZS6AB"));
    EXPECT_THAT(out, HasSubstr(" day   NEW\n"));
}

}  // namespace
}  // namespace beamheading
