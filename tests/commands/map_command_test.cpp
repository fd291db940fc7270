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

// One closed outline of four corners; the first corner is not repeated at the end.
const std::string LAND = "polygon\n-10,40 -10,60 10,60 10,40\n";

// What one run leaves behind apart from files: the whole screen transcript and the notes in the
// order they were given. A file the command writes is found in the caller's MemoryFileSystem
// instead.
struct MapRun {
    std::string screen;
    std::vector<std::string> notes;
};

// Runs one command line on a console of its own, so no output carries over from an earlier run.
// The files come by reference, which lets a test look at what the command wrote or left alone. A
// fault is thrown on to the caller, and then no MapRun is returned.
MapRun runMap(MemoryFileSystem& files, std::vector<std::string_view> words, const std::string& landFile) {
    TestConsole t;
    MapRun run;
    // The callback holds run by reference, so run has to be declared before the devices and
    // outlive the command.
    const CommandDevices devices{t.console, files, [&](const std::string& note) { run.notes.push_back(note); },
                                 landFile};
    runCommand(devices, parseCommandLine(words));
    run.screen = t.screen.transcript;
    return run;
}

TEST(MapCommand, TheLandFileByItsNameRelativeToTheFolder) {
    MemoryFileSystem files = folderWith(testing::SAMPLE_TABLE);
    // The key must equal the land file name passed to runMap, for that is how the command finds
    // it.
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
    // ASSERT rather than EXPECT: with no note at all, reading notes[0] would be out of bounds.
    ASSERT_EQ(run.notes.size(), 1u);
    EXPECT_EQ(run.notes[0], "no land outlines found; the map is drawn without land. Looked for:\n  elsewhere/land.dat");
}

// The rings in the unit the radius is named in, whatever the paths' unit.
TEST(MapCommand, TheRingsInTheRadiussUnit) {
    // The table counts west longitude as positive. Chicago lies roughly 180 miles from the station
    // at 40 N, 90 W, so it falls inside a radius of 500 in either unit.
    MemoryFileSystem files = folderWith(testing::SAMPLE_TABLE + "\"Chicago\",\"IL\",41.88,87.63\r\n");
    // A unit written on the radius decides the rings alone, while --km decides the paths. So 500km
    // without --km gives rings in km and a path in miles; a bare 500 follows the paths' unit.
    const struct {
        std::vector<std::string_view> words;
        const char* ring;  // the first ring's label
        const char* path;  // the unit of Chicago's path label
    } cases[] = {
        {{"map", "--radius=500km", "--to=chicago"}, ">100 km</text>", " mi"},
        {{"map", "--radius=500mi", "--to=chicago", "--km"}, ">100 mi</text>", " km"},
        {{"map", "--radius=500", "--km", "--to=chicago"}, ">100 km</text>", " km"},
        {{"map", "--radius=500", "--to=chicago"}, ">100 mi</text>", " mi"},
    };
    for (const auto& c : cases) {
        const std::string svg = runMap(files, c.words, "none.dat").screen;
        EXPECT_THAT(svg, HasSubstr(c.ring)) << ::testing::PrintToString(c.words);
        const std::size_t label = svg.find(">Chicago ");
        // Must stop here when the label is absent, since substr from npos throws.
        ASSERT_NE(label, std::string::npos) << ::testing::PrintToString(c.words);
        // Cuts the label from its opening ">" to the next tag, so the unit is checked on Chicago's
        // own text and not on a ring's.
        EXPECT_THAT(svg.substr(label, svg.find('<', label) - label), ::testing::EndsWith(c.path));
    }
}

// The QSOs of one band at one place are one mark: the rest would lie hidden
// under it. Its title says how many and names the first few; the mark on
// top at a place is the band worked there last.
TEST(MapCommand, TheQsosOfABandAtAPlaceAreOneMarkThatSaysHowMany) {
    MemoryFileSystem files = folderWith(testing::SAMPLE_TABLE);
    // Every call in the log begins with EA, so all of them resolve to this one position.
    files.files["cty.dat"] = "Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA:\n    EA;\n";
    std::string log = "<EOH>";
    for (const char* call : {"EA1A", "EA1B", "EA1C", "EA1D", "EA1E"})
        log += "<CALL:4>" + std::string(call) + "<BAND:3>20m<MODE:2>CW<QSO_DATE:8>20260501<EOR>";
    // substr(5) drops the first "<EOH>", which lets the 40m contact go ahead of the five on 20m
    // under a single header. It carries no date, and its title accordingly shows none.
    log = "<EOH><CALL:4>EA1Z<BAND:3>40m<MODE:3>SSB<QSL_RCVD:1>Y<EOR>" + log.substr(5);
    files.files["log.adi"] = log;
    const std::string svg =
        runMap(files, {"map", "--log=log.adi", "--cty=cty.dat", "--areas=none"}, "none").screen;
    const std::size_t forty = svg.find("<title>EA1Z 40m SSB confirmed</title>");
    const std::size_t twenty = svg.find(
        "<title>5 QSOs here on 20m:\nEA1A 20m CW 2026-05-01 not confirmed\nEA1B 20m CW 2026-05-01 not confirmed\n"
        "EA1C 20m CW 2026-05-01 not confirmed\nand 2 more</title>");
    ASSERT_NE(forty, std::string::npos) << svg;
    ASSERT_NE(twenty, std::string::npos) << svg;
    // SVG paints elements in document order, so the later offset is the mark on top.
    EXPECT_LT(forty, twenty) << "20 m, worked last, on top";
    // Only the text of this group is kept, up to its first closing tag, so that rectangles drawn
    // elsewhere on the map are not counted.
    const std::size_t start = svg.find("<g class=\"qsos\"");
    const std::string qsos = svg.substr(start, svg.find("</g>", start) - start);
    std::size_t marks = 0;
    // The ++at steps past the match just found; without it the same mark would be found forever.
    for (std::size_t at = 0; (at = qsos.find("<rect ", at)) != std::string::npos; ++at) ++marks;
    EXPECT_EQ(marks, 2u) << qsos;
}

TEST(MapCommand, OutputReplacesTheFileInItsFolderOrSaysWhatIsWrongFirst) {
    MemoryFileSystem files = folderWith(testing::SAMPLE_TABLE);
    files.folders.push_back("maps");
    const MapRun run = runMap(files, {"map", "-o", "maps/m.svg"}, "none");
    EXPECT_EQ(run.screen, "") << "the map goes to the file, not the screen";
    EXPECT_THAT(files.files["maps/m.svg"], HasSubstr("<title>Beam map from W9XYZ"));

    // Only "maps" exists as a folder here, so "charts" fails for want of one, while "maps" fails
    // with or without its trailing slash. The message repeats the output as typed.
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
    // London is a good place and comes first, yet the one bad name after it refuses the whole
    // command and the old file stays as it was.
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
