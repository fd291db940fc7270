// call and dxcc on in-memory files: the lines, the CSV, the chart's
// choices and orders, a call of no entity, where the country file is found.

#include "commands/country_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command_lines.h"
#include "console_doubles.h"
#include "country_fixture.h"
#include "csv_reader.h"
#include "failure_of.h"
#include "sample_folder.h"

namespace beamheading {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::MemoryFileSystem;
using testing::TestConsole;

// Returned by value, so each test can add or replace files in a folder of its own. The default
// name is in capitals while other tests use cty.dat, which exercises the search in either letter
// case.
MemoryFileSystem folderWithCountryFile(const std::string& name = "CTY.DAT") {
    MemoryFileSystem files = testing::folderWith(testing::SAMPLE_TABLE);
    files.files[name] = testing::COUNTRY_FIXTURE;
    return files;
}

using testing::linesOf;

// The three calls reach their entities by different ways: KH6XX by its prefix, W1AW/P by an entry
// for the whole call, and CT3/W1AW by the part before the slash, which outweighs the W1AW after
// it. Comparing whole lines also pins the column widths, and ElementsAre on the notes fails if an
// extra note appears.
TEST(CallCommand, EachCallItsEntityFactsAndBeamInEightyColumns) {
    MemoryFileSystem files = folderWithCountryFile();
    std::vector<std::string> notes;
    const std::vector<std::string> lines = linesOf(files, {"call", "KH6XX", "W1AW/P", "CT3/W1AW", "--verbose"}, &notes);
    // This folder's country file, in any letter case; no table of call areas here.
    EXPECT_THAT(notes, ElementsAre("reading the country file CTY.DAT",
                                   "no table of call areas: each call's beam goes to its entity's point"));
    // W1AW/P: the exact entry's overrides (zones, continent, position, UTC offset).
    EXPECT_THAT(lines, ElementsAre("From W9XYZ at 40.0000 N, 90.0000 W, grid EN50aa, country file of no version",
                                   "   # Call       Pfx    Entity                     Ct CQ ITU UTC      Head  Miles",
                                   "   1 KH6XX      KH6    Hawaii                     OC 31  61 -10     273.1  4,119",
                                   "   2 W1AW/P     K      United States              SA  4   7 -4       76.9    908",
                                   "   3 CT3/W1AW   CT3    Madeira Islands            AF 33  36 0        72.3  3,978"));
    // These options each ask for more on the line, so together they are the hard case for the 80
    // columns.
    for (const std::string& line : linesOf(files, {"call", "KH6XX", "--long-path", "--locator", "--km"})) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}

// A call goes to its call area; one whose entity has areas, none of them
// its, to the entity's point, said so; the CSV names the area apart.
TEST(CallCommand, ACallAtItsAreaOrItsEntitysMiddleSaid) {
    MemoryFileSystem files = folderWithCountryFile();
    // The one area lists K6 and W6, so W6ABC falls in it and N1ABC does not, though both belong to
    // K. Its longitude is negative for west, the reverse of the station file, where 90 means 90 W.
    files.files["areas.dat"] = "291|K|K6 W6|USA - CA|35.47|-119.33|3|6||\n";
    const std::vector<std::string> lines = linesOf(files, {"call", "W6ABC", "N1ABC", "--areas=areas.dat"});
    // Two heading lines and one line for each call, so the answers begin at index 2.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[2], HasSubstr("W6ABC      K      USA - CA                   NA  3   6 -5      268.3  1,624"));
    EXPECT_THAT(lines[3], HasSubstr("N1ABC      K      United States (its middle)"));
    TestConsole t;
    // The same calls as CSV. The remark "(its middle)" belongs to the printed report; here the
    // entity column keeps the plain name, and the area in the last column is left empty for N1ABC.
    runCommand({t.console, files, {}, ""}, parseCommandLine({"call", "W6ABC", "N1ABC", "--areas=areas.dat", "--csv"}));
    const std::vector<testing::CsvRecord> records = testing::readCsv(t.screen.transcript);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1][2], "United States");
    EXPECT_EQ(records[1].back(), "USA - CA");
    EXPECT_EQ(records[2].back(), "");
}

// A call that can't be placed must not stop the ones after it: the lines are all written first,
// and the failure comes afterwards, naming the two unplaced calls in the order given, each with
// its own reason.
TEST(CallCommand, ACallOfNoEntityIsSaidAndFailsAtTheEnd) {
    MemoryFileSystem files = folderWithCountryFile();
    TestConsole t;
    const std::string failure = testing::failureOf([&] {
        runCommand({t.console, files, {}, ""}, parseCommandLine({"call", "XZ1ZZ", "EA1ABC", "W1AW/MM"}));
    });
    EXPECT_EQ(failure,
              "no entity of CTY.DAT for:\n  XZ1ZZ (no prefix of the country file)\n  W1AW/MM (maritime mobile)");
    // Two heading lines and three calls. XZ1ZZ keeps its number and its place, so the numbers
    // still match the calls as they were given.
    ASSERT_EQ(t.screen.current().size(), 5u);
    EXPECT_EQ(t.screen.current()[2], "   1 XZ1ZZ: no entity (no prefix of the country file)");
    EXPECT_THAT(t.screen.current()[3], HasSubstr("EA1ABC     EA     Spain"));  // the others are answered
}

// Programs that read the CSV depend on the names and order of its columns, so the header is
// compared whole; a new column has to be added here as well.
TEST(CallCommand, TheCsvHasItsHeaderExactly) {
    MemoryFileSystem files = folderWithCountryFile();
    TestConsole t;
    runCommand({t.console, files, {}, ""}, parseCommandLine({"call", "ea6ab", "--csv"}));
    const std::vector<testing::CsvRecord> records = testing::readCsv(t.screen.transcript);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_THAT(records[0], ElementsAre("number", "call", "entity", "primary_prefix", "continent", "cq_zone",
                                        "itu_zone", "utc_offset", "latitude_n", "longitude_e", "locator", "heading",
                                        "distance_mi", "distance_km", "long_path_heading", "long_path_distance_mi",
                                        "long_path_distance_km", "area"));
    // The call is written as typed, in small letters, though it was matched to EA6. The ten
    // columns compared end at the longitude, counted positive to the east as its header says; the
    // computed beam is left out.
    EXPECT_THAT(std::vector<std::string>(records[1].begin(), records[1].begin() + 10),
                ElementsAre("1", "ea6ab", "Balearic Islands", "EA6", "EU", "14", "37", "1", "39.6", "2.95"));
}

TEST(DxccCommand, EveryDxccEntityInTheOrderAsked) {
    MemoryFileSystem files = folderWithCountryFile("cty.dat");
    // Reduces a listing to its prefixes, so that the checks below concern choice and order alone.
    // The first two lines are headings. A prefix starts at column 5 and runs to the next space:
    // for EA the space is at 7, so 7 - 5 = 2 characters are taken.
    const auto prefixes = [&](std::vector<std::string_view> words) {
        std::vector<std::string> found;
        const std::vector<std::string> lines = linesOf(files, words);
        for (std::size_t i = 2; i < lines.size(); ++i) found.push_back(lines[i].substr(5, lines[i].find(' ', 5) - 5));
        return found;
    };
    EXPECT_THAT(prefixes({"dxcc"}), ElementsAre("EA", "EA6", "K", "KH6", "KL", "CT3"));  // not Sicily: contests only
    // With --all there are seven entities instead of six, IT9 being the one added. The order is
    // that of the text, so EA stands before EA6 and KH6 before KL.
    EXPECT_THAT(prefixes({"dxcc", "--all", "--sort=prefix"}), ElementsAre("CT3", "EA", "EA6", "IT9", "K", "KH6", "KL"));
    // The continent is accepted in small letters. IT9 stays out because --all is not given, and
    // CT3 because it counts as Africa.
    EXPECT_THAT(prefixes({"dxcc", "--continent=eu", "--sort=distance"}), ElementsAre("EA", "EA6"));
    // The order agrees with the headings in the call test from the same station: CT3 at 72.3 comes
    // before KH6 at 273.1.
    EXPECT_THAT(prefixes({"dxcc", "--sort=heading"}), ElementsAre("EA6", "EA", "CT3", "K", "KH6", "KL"));
}

TEST(DxccCommand, TheCountryFileNamedOrMissing) {
    MemoryFileSystem files = testing::folderWith(testing::SAMPLE_TABLE);
    files.files["elsewhere.dat"] = testing::COUNTRY_FIXTURE;
    // Two heading lines and the same six entities as the plain listing above, now from a file
    // found by the name given and not by its usual one.
    EXPECT_EQ(linesOf(files, {"dxcc", "--cty=elsewhere.dat"}).size(), 2u + 6u);
    EXPECT_EQ(testing::failureOf([&] {
                  linesOf(files, {"dxcc", "--cty=missing.dat"});
              }),
              "the country file missing.dat (--cty) is not there");
    // A record of a country file is closed by a semicolon. This one has none, so the reader meets
    // the end of the file within the record, and the message must name the file and the line
    // reached.
    files.files["cty.dat"] = "Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA:\n    EA\n";
    EXPECT_THAT(testing::failureOf([&] { linesOf(files, {"dxcc"}); }), HasSubstr("cty.dat, line 2: the file ends"));
}

}  // namespace
}  // namespace beamheading
