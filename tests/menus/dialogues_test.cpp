/*
 * Runs the two data-entry dialogues against a scripted console and a file system in memory, then
 * checks both what the screen showed and what the files hold. Each test lists its typed answers in
 * the order the questions come, so a question added, dropped or asked again shifts every later
 * answer. Screens are kept as lists of lines, with prompt and typed answer joined, and the first
 * questions are on the screen at index 1. Station details are also read back through loadStation,
 * which checks the written file along with the dialogue.
 */
#include <gtest/gtest.h>

#include "console_doubles.h"
#include "datafiles/station.h"
#include "memory_file_system.h"
#include "menus/city_dialogue.h"
#include "menus/station_dialogue.h"

namespace beamheading {
namespace {

using testing::MemoryFileSystem;
using testing::TestConsole;

// One answer for each of the eight questions, in the order asked; only the position differs
// between tests.
std::vector<std::string> stationAnswers(std::string latitude, std::string longitude) {
    return {"W9XYZ", "Jo", "Bloggs", "1 Main St", "Springfield", "IL", latitude, longitude};
}

TEST(StationDialogue, AsksEveryDetailWithItsPromptAndWritesTheFile) {
    TestConsole t(stationAnswers("40,30", "90,0"));
    MemoryFileSystem files;
    enterStation(t.console, files);
    const auto& asked = t.screen.screens.at(1).lines;
    const std::vector<std::string> expected{
        "What is your call sign       : W9XYZ",
        "What is your first name      : Jo",
        "What is your last name       : Bloggs",
        "What is your mailing address : 1 Main St",
        "What is your city            : Springfield",
        "What is your state/country   : IL",
        "What is your latitude in degrees, minutes  : 40,30",
        "What is your longitude in degrees, minutes : 90,0",
    };
    EXPECT_EQ(asked, expected);
    // The message stands alone, so the screen was cleared after the last question.
    EXPECT_EQ(t.screen.current(),
              (std::vector<std::string>{"Thank you, wait one minute while I create your data file."}));
    // Texts are quoted and numbers aren't. The position is stored in degrees: 40,30 becomes 40 +
    // 30 / 60 = 40.5.
    EXPECT_EQ(files.files.at("Station.dat"),
              "\"W9XYZ\",\"Jo\",\"Bloggs\",\"1 Main St\",\"Springfield\",\"IL\",40.5,90\r\n");
}

// The sign of the degrees doesn't carry over to the minutes: "-40,30" is -40 + 0.5 = -39.5, and
// 40.5 south needs "-40,-30". Minutes may pass 60, so "10,90" is 11.5; without a comma there are
// none, and an empty answer is 0. These values are exact in single precision, so they can be
// compared for equality.
TEST(StationDialogue, CombinesDegreesAndMinutesEachWithItsOwnSign) {
    const struct {
        const char* entry;
        float degrees;
    } cases[] = {{"40,30", 40.5f}, {"-40,30", -39.5f}, {"-40,-30", -40.5f}, {"10,90", 11.5f}, {"40.5", 40.5f}, {"", 0}};
    for (const auto& c : cases) {
        TestConsole t(stationAnswers(c.entry, c.entry));
        MemoryFileSystem files;
        enterStation(t.console, files);
        EXPECT_EQ(loadStation(files).latitude, c.degrees) << c.entry;
        EXPECT_EQ(loadStation(files).longitude, c.degrees) << c.entry;
    }
}

TEST(StationDialogue, TrimsBlanksAndRefusesADoubleQuote) {
    // Nine answers for eight questions: the first name is refused once and given again.
    TestConsole t({"  W9XYZ  ", "Jo \"Sparks\"", "Jo", "B", "A", "C", "S", "1", "2"});
    MemoryFileSystem files;
    enterStation(t.console, files);
    const StationRecord station = loadStation(files);
    EXPECT_EQ(station.callSign, "W9XYZ");
    EXPECT_EQ(station.firstName, "Jo");
    const auto& asked = t.screen.screens.at(1).lines;
    // A refusal leaves the rejected entry on the screen, adds a message and then repeats the same
    // prompt, so each one moves the later lines down by two.
    EXPECT_EQ(asked.at(1), "What is your first name      : Jo \"Sparks\"");
    EXPECT_NE(asked.at(2).find("can't be stored"), std::string::npos);
    EXPECT_EQ(asked.at(3), "What is your first name      : Jo");
}

// A control character typed into a text (Ctrl-V Ctrl-Z gives the 1A that
// ends a DOS file) or degrees and minutes that add up past single precision
// would make the files unreadable or the save fail: each is refused, with
// its message, and asked again; what was typed before is kept.
TEST(StationDialogue, RefusesControlCharactersAndDegreesTooLargeToAdd) {
    // Each part of "3.4e38,3e38" fits in single precision, but 3.4e38 + 3e38 / 60 is 3.45e38, past
    // the limit of about 3.403e38. The sum has to be checked, not just the parts.
    TestConsole t({"W9XYZ", "Jo\x1A", "Jo\x7F", "Jo", "B", "A", "C\tD", "C", "S", "3.4e38,3e38", "40,30", "90,0"});
    MemoryFileSystem files;
    enterStation(t.console, files);
    EXPECT_EQ(files.files.at("Station.dat"), "\"W9XYZ\",\"Jo\",\"B\",\"A\",\"C\",\"S\",40.5,90\r\n");
    const auto& asked = t.screen.screens.at(1).lines;
    const std::string control = "A control character can't be stored in the data files; type it again without.";
    EXPECT_EQ(asked.at(2), control);
    EXPECT_EQ(asked.at(4), control);
    EXPECT_EQ(asked.at(9), control);
    EXPECT_EQ(asked.at(13), "Those degrees and minutes are too large to add up; type them again.");
    // All answers were used up, so each refusal asked exactly one question again.
    EXPECT_EQ(t.keyboard.unread(), 0u);
}

// Adds the quit word to its own copy of the list, so the dialogue ends normally instead of running
// out of input.
std::vector<std::string> cityAnswers(std::vector<std::string> cities) {
    cities.push_back("END");
    return cities;
}

TEST(CityDialogue, ShowsItsScreenAndStoresOnlyOnZero) {
    // After a 1 the next answer is taken as a new city's name, and Quito leaves no trace in the
    // file. Lima is stored twice: a repeated city is not refused.
    TestConsole t(cityAnswers({"Lima", "Peru", "-12.05", "77.03", "0",    //
                               "Quito", "Ecuador", "0", "78.5", "1",      // re-enter: nothing stored
                               "Lima", "Peru", "-12.05", "77.03", ""}));  // Enter alone is 0: stored again
    MemoryFileSystem files;
    addCities(t.console, files);
    const std::vector<std::string> firstScreen{
        "North latitudes are positive - South latitudes are negative",
        "West longitudes are positive - East longitudes are negative",
        "Enter 'END' for city name to quit",
        "",
        "",
        "City                   : Lima",
        "State/Province/Country : Peru",
        "Latitude degrees       : -12.05",
        "Longitude degrees      : 77.03",
        "",
        "Enter 0 to store, 1 to re-enter data0",
    };
    // The "data0" that ends the last line is the prompt followed directly by the typed 0.
    EXPECT_EQ(t.screen.screens.at(1).lines, firstScreen);
    EXPECT_EQ(files.files.at("Location.dat"), "\"Lima\",\"Peru\",-12.05,77.03\r\n\"Lima\",\"Peru\",-12.05,77.03\r\n");
}

// The match is neither case-blind nor by prefix: "eNd" and "enD" are ordinary names, as the stored
// row below shows. Ignoring case altogether would make such a city impossible to enter.
TEST(CityDialogue, EndsOnlyOnTheFiveQuitWords) {
    for (const char* word : {"END", "end", "End", "eND", "ENd"}) EXPECT_TRUE(isQuitWord(word)) << word;
    for (const char* name : {"eNd", "enD", "ENDE", "En", ""}) EXPECT_FALSE(isQuitWord(name)) << name;

    TestConsole t({"eNd", "Somewhere", "0", "0", "0", "End"});
    MemoryFileSystem files;
    addCities(t.console, files);
    EXPECT_EQ(files.files.at("Location.dat"), "\"eNd\",\"Somewhere\",0,0\r\n");
}

TEST(CityDialogue, QuittingAtOnceCreatesAMissingTableEmptyAndLeavesAnExistingOneAlone) {
    MemoryFileSystem files;
    TestConsole first({"END"});
    addCities(first.console, files);
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"Location.dat", ""}}));

    // This table ends in 1A with no line end before it. Quitting without a city must leave it byte
    // for byte, so the end may not be tidied up just because the dialogue was opened.
    const std::string unended = "\"Lima\",\"Peru\",-12.05,77.03\x1A";
    files.files["Location.dat"] = unended;
    TestConsole second({"END"});
    addCities(second.console, files);
    EXPECT_EQ(files.files.at("Location.dat"), unended);
}

TEST(CityDialogue, EachConfirmedCityIsWrittenBeforeTheNextScreen) {
    TestConsole t({"Lima", "Peru", "-12.05", "77.03", "0"});  // the input ends at the next city
    MemoryFileSystem files;
    // Running out of input raises FatalError at the second city's name. The first row is already
    // in the file by then, so confirmed cities can't be held back until the dialogue ends.
    EXPECT_THROW(addCities(t.console, files), FatalError);
    EXPECT_EQ(files.files.at("Location.dat"), "\"Lima\",\"Peru\",-12.05,77.03\r\n");
}

}  // namespace
}  // namespace beamheading
