// The command line of the real program: its exit statuses and messages, its
// lines against the interactive program's for the same files, a pipe that
// closes early.

#include <string>

#include <gtest/gtest.h>

#include "failure_of.h"
#include "run_in_folder.h"
#include "scratch_folder.h"

namespace beamheading {
namespace {

using testing::runInFolder;
using testing::ScratchFolder;

const std::string STATION = "\"W9XYZ\",\"Jo\",\"Bloggs\",\"1 Main St\",\"Springfield\",\"IL\",40,90\r\n";

// Starts a folder with the starter table and a station.
void startFolder(const ScratchFolder& folder) {
    folder.write("station.dat", STATION);
    ASSERT_EQ(runInFolder(folder, "cp '" BEAMHEADING_DATA_DIR "/location.dat' ."), 0);
}

// The lines of the interactive program's screen `screen` (its form feeds
// split the screens), without the entry echoed on it.
std::string interactiveScreen(const std::string& transcript, int screen) {
    std::size_t start = 0;
    for (int i = 0; i < screen; ++i) start = transcript.find('\f', start) + 1;
    return transcript.substr(start, transcript.find('\f', start) - start);
}

TEST(CommandLineProgram, ListAndFindAreTheInteractiveLinesByteForByte) {
    ScratchFolder folder;
    startFolder(folder);
    // The notice, the main menu, the beam menu, the listing (the screens
    // after the first clear); then beam menu 4, its guidance, its results.
    ASSERT_EQ(runInFolder(folder,
                          "printf '\\n1\\n1\\n' | \"$BEAMHEADING\" > listing.txt 2> /dev/null; "
                          "printf '\\n1\\n4\\nSa\\n\\n' | \"$BEAMHEADING\" > search.txt 2> /dev/null; "
                          "\"$BEAMHEADING\" list > list.txt && \"$BEAMHEADING\" find Sa > find.txt"),
              0);
    const std::string listed = interactiveScreen(folder.read("listing.txt"), 4);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 483 + 3);  // three long lines wrap
    EXPECT_EQ(folder.read("list.txt"), listed);
    const std::string searched = interactiveScreen(folder.read("search.txt"), 5);
    const std::string closing = "That is all the matches I was able to find";
    ASSERT_NE(searched.find(closing), std::string::npos);
    EXPECT_EQ(folder.read("find.txt"), searched.substr(0, searched.find(closing)));
    EXPECT_NE(folder.read("find.txt"), "");
}

TEST(CommandLineProgram, UsageFaultsExitTwoAndDataFaultsOne) {
    ScratchFolder folder;
    const auto run = [&](const std::string& arguments) {
        return runInFolder(folder, "\"$BEAMHEADING\" " + arguments + " < /dev/null > out.txt 2> err.txt");
    };
    const std::string hint = "Try 'beamheading --help' for more information.\n";
    EXPECT_EQ(run("list --sort=size"), 2);
    EXPECT_EQ(folder.read("err.txt"),
              "beamheading: --sort takes table, heading, distance or name (dxcc: prefix too),\n"
              "beamheading: not 'size'\n" +
                  hint);
    EXPECT_EQ(run("to 40.5,-74"), 2);
    EXPECT_EQ(folder.read("err.txt"),
              "beamheading: position '40.5,-74': give the hemispheres as letters (40.5N,74W):\n"
              "beamheading: the data files count west longitude as positive, most tools east\n" +
                  hint);
    EXPECT_EQ(run("find"), 2);
    EXPECT_EQ(folder.read("out.txt"), "");
    // --help answers whatever follows it, as a command's --help does.
    EXPECT_EQ(run("--help extra"), 0);
    EXPECT_EQ(folder.read("out.txt").substr(0, 6), "Usage:");
    EXPECT_EQ(run("list --help extra"), 0);
    EXPECT_EQ(run("list --km --help"), 0);
    // An option no command knows is a fault before a command's --help, as before none.
    EXPECT_EQ(run("--bogus --help"), 2);
    EXPECT_EQ(run("list --bogus --help"), 2);
    EXPECT_EQ(folder.read("err.txt"), "beamheading: unknown option '--bogus'\n" + hint);
    EXPECT_EQ(run("-h"), 0);
    EXPECT_EQ(folder.read("out.txt").substr(0, 6), "Usage:");

    // No station file: status 1, the file named (no city table: the starter table, first_hour_test).
    EXPECT_EQ(run("list"), 1);
    EXPECT_NE(folder.read("err.txt").find("station.dat"), std::string::npos) << folder.read("err.txt");
    EXPECT_EQ(folder.read("out.txt"), "");
    // A position needs no file at all.
    EXPECT_EQ(run("to --from=FN31pr IO91wm"), 0);
    EXPECT_EQ(folder.read("out.txt"),
              "   1 IO91wm                                     52.2 degrees      3,362 miles\n");
    EXPECT_EQ(folder.read("err.txt"), "");
}

// An address from the environment that is no address names its variable,
// and nothing is written before.
TEST(CommandLineProgram, AnAddressFromTheEnvironmentNamesItsVariable) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    for (const auto& [setting, variable] :
         {std::pair{"BEAMHEADING_RIG=127.0.0.1:99999 \"$BEAMHEADING\" tune 14025 CW", "(BEAMHEADING_RIG)"},
          std::pair{"BEAMHEADING_ROTATOR='[::1' \"$BEAMHEADING\" turn 90", "(BEAMHEADING_ROTATOR)"},
          std::pair{"BEAMHEADING_CLUSTER=node:99999 \"$BEAMHEADING\" spots", "(BEAMHEADING_CLUSTER)"}}) {
        EXPECT_EQ(runInFolder(folder, std::string(setting) + " < /dev/null > out.txt 2> err.txt"), 1) << setting;
        EXPECT_NE(folder.read("err.txt").find(variable), std::string::npos) << setting << folder.read("err.txt");
        EXPECT_EQ(folder.read("out.txt"), "") << setting;
    }
    // One set but empty is the default, said with --verbose.
    folder.write("spots.txt", "DX de W3LPL:     14025.0  JA1ABC       CW                             1234Z\n");
    runInFolder(folder, "BEAMHEADING_RIG= \"$BEAMHEADING\" spots - --tune --verbose < spots.txt > out.txt 2> err.txt");
    EXPECT_NE(testing::asOneLine(folder.read("err.txt"))
                  .find("BEAMHEADING_RIG is empty: the radio's daemon is at localhost:4532 by default"),
              std::string::npos)
        << folder.read("err.txt");
}

TEST(CommandLineProgram, APipeClosedEarlyEndsItQuietly) {
    ScratchFolder folder;
    startFolder(folder);
    EXPECT_EQ(runInFolder(folder, "\"$BEAMHEADING\" list 2> err.txt | head -1 > first.txt"), 0);
    EXPECT_EQ(folder.read("first.txt").substr(0, 5), "   1 ");
    EXPECT_EQ(folder.read("err.txt"), "");
    // A full disk is a fault, reported.
    EXPECT_EQ(runInFolder(folder, "\"$BEAMHEADING\" list --csv > /dev/full 2> err.txt"), 1);
    EXPECT_NE(testing::asOneLine(folder.read("err.txt")).find("No space left on device"), std::string::npos);
}

TEST(CommandLineProgram, TheMapGoesToStandardOutputOrReplacesItsFileWhole) {
    ScratchFolder folder;
    startFolder(folder);
    EXPECT_EQ(runInFolder(folder, "\"$BEAMHEADING\" map > out.svg 2> err.txt"), 0);
    const std::string map = folder.read("out.svg");
    EXPECT_EQ(map.rfind("<?xml version=\"1.0\"", 0), 0u);
    EXPECT_GT(std::count(map.begin(), map.end(), '\n'), 483);
    EXPECT_EQ(folder.read("err.txt"), "");
    EXPECT_LT(map.size(), 1000000u) << "the starter table's map stays under 1 MB";

    folder.write("old.svg", "the map before");
    EXPECT_EQ(runInFolder(folder, "\"$BEAMHEADING\" map --size=400 -o old.svg > out.txt 2> err.txt"), 0);
    EXPECT_NE(folder.read("old.svg").find("width=\"400.0\""), std::string::npos);
    EXPECT_EQ(folder.read("out.txt"), "");
    // A map that can't be made leaves the file as it was, and says why.
    folder.write("old.svg", "the map before");
    folder.write("location.dat", "\"Bad\",\"Table\",north,0\r\n");
    EXPECT_EQ(runInFolder(folder, "\"$BEAMHEADING\" map -o old.svg 2> err.txt"), 1);
    EXPECT_EQ(folder.read("old.svg"), "the map before");
    EXPECT_NE(folder.read("err.txt").find("location.dat, line 1"), std::string::npos) << folder.read("err.txt");
    EXPECT_EQ(runInFolder(folder, "\"$BEAMHEADING\" map -o no-such-folder/map.svg 2> err.txt"), 1);
}

}  // namespace
}  // namespace beamheading
