// The map command's files, through the folder's interface: the land file
// by any name, where the map goes, what is said when there is no land.

#include "commands/map_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console_doubles.h"
#include "failure_of.h"
#include "sample_folder.h"

namespace beamheading {
namespace {

using testing::folderWith;
using ::testing::HasSubstr;
using testing::MemoryFileSystem;
using ::testing::Not;
using testing::TestConsole;

const std::string LAND = "polygon\n-10,40 -10,60 10,60 10,40\n";

struct MapRun {
    std::string screen;
    std::vector<std::string> notes;
};

MapRun runMap(MemoryFileSystem& files, std::vector<std::string_view> words, const std::string& landFile) {
    TestConsole t;
    MapRun run;
    const CommandDevices devices{t.console, files, [&](const std::string& note) { run.notes.push_back(note); },
                                 landFile};
    runCommand(devices, parseCommandLine(words));
    run.screen = t.screen.transcript;
    return run;
}

TEST(MapCommand, TheLandFileByItsNameRelativeToTheFolder) {
    MemoryFileSystem files = folderWith(testing::SAMPLE_TABLE);
    files.files["land.dat"] = LAND;
    const MapRun run = runMap(files, {"map"}, "land.dat");
    EXPECT_THAT(run.screen, HasSubstr("<g class=\"land\">\n<path d=\"M"));
    EXPECT_THAT(run.screen, HasSubstr("Land: Natural Earth"));
    EXPECT_TRUE(run.notes.empty());
}

TEST(MapCommand, WithoutLandTheMapIsDrawnAndANoteSaysWhereItLooked) {
    MemoryFileSystem files = folderWith(testing::SAMPLE_TABLE);
    const MapRun run = runMap(files, {"map"}, "elsewhere/land.dat");
    EXPECT_THAT(run.screen, Not(HasSubstr("class=\"land\"")));
    EXPECT_THAT(run.screen, HasSubstr("</svg>\n"));
    ASSERT_EQ(run.notes.size(), 1u);
    EXPECT_EQ(run.notes[0], "no land outlines found; the map is drawn without land. Looked for:\n  elsewhere/land.dat");
}

TEST(MapCommand, OutputReplacesTheFileInItsFolderOrSaysWhatIsWrongFirst) {
    MemoryFileSystem files = folderWith(testing::SAMPLE_TABLE);
    files.folders.push_back("maps");
    const MapRun run = runMap(files, {"map", "-o", "maps/m.svg"}, "none");
    EXPECT_EQ(run.screen, "") << "the map goes to the file, not the screen";
    EXPECT_THAT(files.files["maps/m.svg"], HasSubstr("<title>Beam map from W9XYZ"));

    for (const auto& [output, fault] : std::vector<std::pair<std::string_view, std::string>>{
             {"charts/m.svg", "cannot write the map to charts/m.svg: there is no folder charts; make it first"},
             {"maps", "-o maps is a folder: give the map a file name"},
             {"maps/", "-o maps/ is a folder: give the map a file name"}}) {
        MapRun none;
        const std::string_view to = output;  // a lambda captures no structured binding in clang 14
        EXPECT_EQ(testing::failureOf([&] { none = runMap(files, {"map", "-o", to}, "none"); }), fault);
        EXPECT_TRUE(none.notes.empty()) << "nothing done before the fault: " << output;
    }
}

TEST(MapCommand, APathToNoPlaceIsAFaultAndNothingIsWritten) {
    MemoryFileSystem files = folderWith(testing::SAMPLE_TABLE);
    files.files["map.svg"] = "the old map";
    EXPECT_EQ(testing::failureOf([&] {
                  runMap(files, {"map", "--to=London", "--to=Xyz", "-o", "map.svg"}, "none");
              }),
              "--to Xyz: no place of the city table begins so; nothing was drawn");
    EXPECT_EQ(files.files["map.svg"], "the old map");
    // Case and accents aside, as find -i: "são" finds Sao Paulo, "LONDON" London.
    const MapRun both = runMap(files, {"map", "--to=LONDON", "--to=Salem", "--to=são"}, "none");
    EXPECT_THAT(both.screen, HasSubstr(">London 46.1\u00b0, 4,124 mi</text>"));
    EXPECT_THAT(both.screen, HasSubstr(">Salem "));
    EXPECT_THAT(both.screen, HasSubstr(">Sao Paulo "));
}

}  // namespace
}  // namespace beamheading
