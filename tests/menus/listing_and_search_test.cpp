/*
 * Runs listBeams and findCity over in-memory files and checks the lines they leave on the screen
 * or in printer jobs. Each test builds a folder, a console scripted with the answers it needs and
 * its own previousHeading, makes the call, then reads the doubles. That float goes in as the
 * heading before the first city and comes back as the heading of the last one shown, so a listing
 * and a search can hand it to each other.
 */
#include <gtest/gtest.h>

#include "beam/beam.h"
#include "console_doubles.h"
#include "memory_file_system.h"
#include "menus/listing_screens.h"
#include "sample_folder.h"

namespace beamheading {
namespace {

using testing::folderWith;
using testing::MemoryFileSystem;
using testing::TestConsole;

const std::string& TABLE = testing::SAMPLE_TABLE;

TEST(Listing, NumbersEveryCityOnTheScreenAndWritesNothingElse) {
    MemoryFileSystem files = folderWith(TABLE);
    TestConsole t;
    float previousHeading = 0;
    listBeams(t.console, files, OutputTarget::Screen, previousHeading);
    const auto& lines = t.screen.current();
    // A wrong count stops the test here, before lines[5] could read past the end.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "   1 London, England                            46.1 degrees      4,124 miles");
    EXPECT_EQ(lines[1], "   2 New York, NY                               81.5 degrees        842 miles");
    EXPECT_EQ(lines[5].substr(0, 16), "   6 Salem, OR  ");
    EXPECT_EQ(t.screen.screens.size(), 2u);       // one clear, then the lines
    EXPECT_EQ(t.screen.screens.back().open, "");  // and nothing after the last line end
    EXPECT_TRUE(t.printer.jobs.empty());
    // The heading of the last city listed is the one carried on.
    EXPECT_EQ(previousHeading, computeBeam({40, 90}, {44.94f, 123.04f}, 0).headingDeg);
}

TEST(Listing, OnThePrinterIsOneJobWithoutLeadsWhileTheScreenStaysCleared) {
    MemoryFileSystem files = folderWith(TABLE);
    TestConsole t;
    float previousHeading = 0;
    listBeams(t.console, files, OutputTarget::Printer, previousHeading);
    ASSERT_EQ(t.printer.jobs.size(), 1u);
    EXPECT_FALSE(t.printer.jobOpen);
    const auto& lines = t.printer.jobs[0].lines;
    ASSERT_EQ(lines.size(), 6u);
    // The name is padded to 44 columns, here 15 characters and 29 blanks, and the heading fills
    // the next 16.
    EXPECT_EQ(lines[0],
              "London, England" + std::string(29, ' ') + "    46.1 degrees" + std::string(4, ' ') + "  4,124 miles");
    EXPECT_TRUE(t.screen.current().empty());
    EXPECT_EQ(t.screen.screens.back().open, "");
}

TEST(Listing, AnEmptyTableListsNothingAndAMissingFileEndsTheProgram) {
    MemoryFileSystem files = folderWith("");
    TestConsole t;
    float previousHeading = 0;
    listBeams(t.console, files, OutputTarget::Screen, previousHeading);
    EXPECT_TRUE(t.screen.current().empty());

    // The two files go missing in turn: first the table while the station is still there, then the
    // station while the table is.
    files.files.erase("location.dat");
    EXPECT_THROW(listBeams(t.console, files, OutputTarget::Screen, previousHeading), FatalError);
    MemoryFileSystem noStation;
    noStation.files["location.dat"] = TABLE;
    EXPECT_THROW(listBeams(t.console, noStation, OutputTarget::Screen, previousHeading), FatalError);
}

TEST(Listing, ACityOnTheMeridianKeepsItsOwnHeadingWhateverCameBefore) {
    // The station lies at 40, 90, so a city at 60, 90 is due north of it and its heading is 0.0.
    // London comes first so that the heading carried on is 46.1 by then; a line that took it over
    // would show 46.1.
    MemoryFileSystem files = folderWith("\"London\",\"England\",51.5,0.12\r\n\"Due North\",\"\",60,90\r\n");
    TestConsole t;
    float previousHeading = 0;
    listBeams(t.console, files, OutputTarget::Screen, previousHeading);
    EXPECT_NE(t.screen.current().at(1).find("     0.0 degrees"), std::string::npos) << t.screen.current().at(1);
}

// Two answers are scripted: the prefix, then an empty one for the closing pause. The result has
// one line for each match, then the closing message and the pause's empty line, so its size is the
// number of matches plus two.
std::vector<std::string> searchFor(const std::string& prefix, const std::string& table = TABLE) {
    MemoryFileSystem files = folderWith(table);
    TestConsole t({prefix, ""});
    float previousHeading = 0;
    findCity(t.console, files, previousHeading);
    EXPECT_EQ(t.keyboard.unread(), 0u);
    return t.screen.current();
}

const std::string CLOSING = "That is all the matches I was able to find, press enter to continue";

TEST(Search, AsksWithItsGuidanceCharacterForCharacter) {
    MemoryFileSystem files = folderWith(TABLE);
    TestConsole t({"Lon", ""});
    float previousHeading = 0;
    findCity(t.console, files, previousHeading);
    const std::vector<std::string> guidance{
        "This option will attempt to match a city to the information you",
        "supply.  If you are not sure how to spell a city's name, just enter",
        "the first few letters and the computer will show all names that ",
        "begin with those same letters.  Please capitalize the first letter ONLY!",
        "",
        "",
        "City's name :Lon",
    };
    // The question is on screen 1 and the matches are on the last one, so the search has to clear
    // between them.
    EXPECT_EQ(t.screen.screens.at(1).lines, guidance);
    EXPECT_EQ(t.screen.current(),
              (std::vector<std::string>{" London, England                                46.1 degrees      4,124 miles",
                                        CLOSING, ""}));
}

TEST(Search, MatchesTheFirstCharactersExactly) {
    const std::vector<std::string> found = searchFor("Sa");
    ASSERT_EQ(found.size(), 4u);  // two cities, the closing message, the pause
    EXPECT_EQ(found[0].substr(0, 11), " Sao Paulo,");
    EXPECT_EQ(found[1].substr(0, 7), " Salem,");
    EXPECT_EQ(found[2], CLOSING);

    EXPECT_EQ(searchFor("New ").size(), 3u);          // kept as typed: "New " matches "New York" only
    // The prefix is held against the name field alone, so this finds nothing although a result
    // line shows that very text.
    EXPECT_EQ(searchFor("New York, NY").size(), 2u);  // longer than every name: nothing
    // Case counts: "sa" finds santa fe, which "Sa" above left out.
    EXPECT_EQ(searchFor("sa").at(0).substr(0, 9), " santa fe");
}

TEST(Search, AnEmptyPrefixListsEveryCityInTableOrder) {
    const std::vector<std::string> found = searchFor("");
    ASSERT_EQ(found.size(), 8u);
    EXPECT_EQ(found[0].substr(0, 7), " London");
    EXPECT_EQ(found[5].substr(0, 6), " Salem");
    EXPECT_EQ(searchFor("", "").size(), 2u);  // an empty table: only the closing message
}

TEST(Search, SharesThePreviousHeadingWithTheListing) {
    MemoryFileSystem files = folderWith(TABLE);
    TestConsole t({"London", ""});
    // Starting from 7, the value gets to 46.1 only if the search stores the heading of its match.
    float previousHeading = 7;
    findCity(t.console, files, previousHeading);
    EXPECT_NEAR(previousHeading, 46.1f, 0.05f);
}

}  // namespace
}  // namespace beamheading
