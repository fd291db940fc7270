// list, find and to, on in-memory files: the interactive listing's lines,
// the wider report, CSV, sorting.

#include <cmath>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "beam/beam_values.h"
#include "commands/commands.h"
#include "console_doubles.h"
#include "csv_reader.h"
#include "failure_of.h"
#include "memory_file_system.h"
#include "menus/listing_screens.h"
#include "menus/station_dialogue.h"
#include "reports/beam_listing.h"
#include "reports/csv_report.h"
#include "sample_folder.h"

namespace beamheading {
namespace {

using ::testing::ElementsAre;
using testing::failureOf;
using testing::folderWith;
using ::testing::HasSubstr;
using testing::MemoryFileSystem;
using testing::TestConsole;

// The sample table and one city across the date line.
const std::string TABLE = testing::SAMPLE_TABLE + "\"Sydney\",\"Australia\",-33.87,-151.21\r\n";

// Runs a command and returns its lines, checking on the way two things that hold for all commands
// run through here. The checks are EXPECT because GoogleTest's ASSERT macros can't be used in a
// function that returns a value. No note handler and no land file are given; a test that looks at
// notes passes its own handler.
std::vector<std::string> commandLines(MemoryFileSystem& files, std::vector<std::string_view> words) {
    TestConsole t;
    runCommand({t.console, files, {}, ""}, parseCommandLine(words));
    EXPECT_EQ(t.screen.screens.size(), 1u) << "a command never clears the screen";
    EXPECT_EQ(t.screen.screens.back().open, "") << "nothing after the last line end";
    return t.screen.current();
}

// The whole text with its line ends, for the CSV reader: a quoted field may itself hold a line
// end, so splitting into lines first would be wrong.
std::string commandText(MemoryFileSystem& files, std::vector<std::string_view> words) {
    TestConsole t;
    runCommand({t.console, files, {}, ""}, parseCommandLine(words));
    return t.screen.transcript;
}

TEST(Commands, ListAndFindWithoutOptionsWriteTheInteractiveLines) {
    MemoryFileSystem files = folderWith(TABLE);
    // The scripted input: "Sa" is the prefix typed at findCity's prompt, and the empty line is the
    // Enter that answers its closing message.
    TestConsole interactive({"Sa", ""});
    float previousHeading = 0;
    listBeams(interactive.console, files, OutputTarget::Screen, previousHeading);
    // Compared before findCity runs, since current() then shows that screen's lines instead of the
    // listing.
    EXPECT_EQ(commandLines(files, {"list"}), interactive.screen.current());

    findCity(interactive.console, files, previousHeading);
    std::vector<std::string> found = interactive.screen.current();
    // The closing message, then the Enter that answered it.
    ASSERT_GE(found.size(), 2u);
    ASSERT_EQ(found[found.size() - 2], "That is all the matches I was able to find, press enter to continue");
    // Drops the closing message and the Enter, which belong to the interactive screen alone; what
    // is left must equal the command's output line for line.
    found.resize(found.size() - 2);
    EXPECT_EQ(commandLines(files, {"find", "Sa"}), found);
    EXPECT_EQ(found.size(), 2u);  // Sao Paulo, Salem: letter case matters
}

TEST(Commands, FindIgnoringCaseSetsCaseAndAccentsAside) {
    // The table holds the same name in two letter cases, accents in several places, a letter that
    // folds to two (ß to ss), and the single byte FC, which is not valid UTF-8. That escape ends
    // before the r, as r is no hexadecimal digit.
    MemoryFileSystem files =
        folderWith(TABLE +
                   "\"SÃO TOMÉ\",\"STP\",0.34,-6.73\r\n\"São Tomé\",\"STP\",0.34,-6.73\r\n"
                   "\"Bogotá\",\"Colombia\",4.61,74.08\r\n\"Reykjavík\",\"Iceland\",64.14,21.94\r\n"
                   "\"Straße\",\"X\",1,1\r\n\"Z\xfcrich\",\"a DOS table's byte\",47.37,-8.54\r\n");
    // Takes the name from a find row, which has one blank before it: in " Salem, ..." the comma is
    // at 6, so 6 - 1 = 5 characters are taken from column 1.
    const auto names = [&](std::vector<std::string_view> words) {
        std::vector<std::string> firstWords;
        for (const std::string& line : commandLines(files, words))
            firstWords.push_back(line.substr(1, line.find(',') - 1));
        return firstWords;
    };
    EXPECT_THAT(names({"find", "-i", "san"}), ElementsAre("SAN JOSE", "santa fe"));
    EXPECT_THAT(names({"find", "-i", "sao"}), ElementsAre("Sao Paulo", "SÃO TOMÉ", "São Tomé"));
    // Accents in the typed prefix are set aside as well, and the T after the blank is what keeps
    // Sao Paulo out.
    EXPECT_THAT(names({"find", "--ignore-case", "SÃO T"}), ElementsAre("SÃO TOMÉ", "São Tomé"));
    EXPECT_THAT(names({"find", "-i", "bogota"}), ElementsAre("Bogotá"));
    EXPECT_THAT(names({"find", "-i", "REYKJAVIK"}), ElementsAre("Reykjavík"));
    EXPECT_THAT(names({"find", "-i", "strasse"}), ElementsAre("Straße"));
    EXPECT_THAT(names({"find", "-i", "z"}), ElementsAre("Z\xfcrich"));  // a byte that is not UTF-8 is no bar
    EXPECT_THAT(names({"find", "-i", "sal"}), ElementsAre("Salem"));
    // Without -i, exactly as typed.
    EXPECT_THAT(names({"find", "São"}), ElementsAre("São Tomé"));
}

TEST(Commands, FindThatMatchesNothingSaysSoAndSucceeds) {
    MemoryFileSystem files = folderWith(TABLE);
    // Nothing found is told through the note handler and not as a failure, so runCommand returns
    // normally here; an exception would end the test.
    const auto notesOf = [&](std::vector<std::string_view> words) {
        TestConsole t;
        std::vector<std::string> notes;
        runCommand({t.console, files, [&](const std::string& note) { notes.push_back(note); }, ""},
                   parseCommandLine(words));
        return notes;
    };
    // The hint about -i appears just when -i was not given. With it, the message says instead that
    // case and accents were already set aside.
    EXPECT_THAT(notesOf({"find", "lon"}), ElementsAre("no name in the city table begins with \"lon\"\n"
                                                      "(letter case counts: -i sets case and accents aside)"));
    EXPECT_THAT(notesOf({"find", "-i", "xyz", "--csv"}),
                ElementsAre("no name in the city table begins with \"xyz\", case and accents set aside"));
    EXPECT_THAT(notesOf({"find", "-i", "xyz", "--sort=name"}), ::testing::SizeIs(1));
    // An ordinary listing, to show that a command with something to write gives no note.
    EXPECT_THAT(notesOf({"list", "--from=0N,0E"}), ::testing::IsEmpty());
}

TEST(Commands, ToWritesAPositionAsTypedInTheListingsColumns) {
    MemoryFileSystem files = folderWith(TABLE);
    // These are the coordinates of London and Sydney in the table, so the headings and distances
    // must be those of their listing rows; the typed text stands where the name would.
    const std::vector<std::string> lines = commandLines(files, {"to", "51.5N,0.12W", "33.87S 151.21E"});
    EXPECT_THAT(lines, ElementsAre("   1 51.5N,0.12W                                46.1 degrees      4,124 miles",
                                   "   2 33.87S 151.21E                            256.9 degrees      9,090 miles"));
}

// to takes what the desk's box takes: a call, a prefix, a city of the table
// (each city a name gives), beside the positions, in the order typed; a word
// of no place fails before a line is written.
TEST(Commands, ToTakesCallsCitiesAndPrefixesBesideThePositions) {
    MemoryFileSystem files = folderWith(TABLE);
    files.files["cty.dat"] =
        "Japan: 25: 45: AS: 36.40: -138.38: -9.0: JA:\n    JA;\n"
        "Australia: 30: 59: OC: -23.70: -132.33: -10.0: VK:\n    VK;\n";
    const std::vector<std::string> lines =
        commandLines(files, {"to", "JA1ABC", "sa", "51.5N,0.12W", "vk", "london", "--cty=cty.dat"});
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("   1 JA1ABC: Japan "));
    EXPECT_THAT(lines[1], ::testing::StartsWith("   2 Sao Paulo, Brazil "));  // "sa": each city beginning so
    EXPECT_THAT(lines[2], ::testing::StartsWith("   3 SAN JOSE, CA "));
    EXPECT_THAT(lines[3], ::testing::StartsWith("   4 santa fe, NM "));
    EXPECT_THAT(lines[4], ::testing::StartsWith("   5 Salem, OR "));
    EXPECT_EQ(lines[5], "   6 51.5N,0.12W                                46.1 degrees      4,124 miles");
    EXPECT_THAT(lines[6], ::testing::StartsWith("   7 prefix VK: Australia "));
    EXPECT_THAT(lines[7], ::testing::StartsWith("   8 London, England "));  // named whole: London alone
    const std::string why = failureOf<FatalError>([&] { commandLines(files, {"to", "JA1ABC", "Cambridge"}); });
    EXPECT_EQ(why, "to Cambridge: no city of the table, nor a prefix");
}

TEST(Commands, TheCommandLinesOwnNumbersAreExactToTheLastDigit) {
    MemoryFileSystem files = folderWith(TABLE);
    // Returns the first row after the CSV heading; at() throws if there is none. The words come by
    // value, so adding --csv leaves the caller's list alone. In the indexes below, 6 is the
    // heading, 7 the distance in miles and 9 the long path's heading.
    const auto csvOf = [&](std::vector<std::string_view> words) {
        words.push_back("--csv");
        return testing::readCsv(commandText(files, words)).at(1);
    };
    // A point to itself is 0; 1.666 miles is 2 miles, not 0 (references in great_circle_test).
    EXPECT_EQ(csvOf({"to", "FN31pr", "--from=FN31pr"})[7], "0.0");
    EXPECT_EQ(csvOf({"to", "45.500000N,151.723404E", "--from=45.510799N,151.754196E"})[7], "1.7");
    EXPECT_THAT(commandLines(files, {"to", "45.500000N,151.723404E", "--from=45.510799N,151.754196E"})[0],
                HasSubstr("243.4 degrees          2 miles"));
    // A heading that rounds to 360 is 0.0, and the long path's is the
    // printed heading plus 180, wherever the two roundings would part.
    const testing::CsvRecord north = csvOf({"to", "60N,0.0001W", "--from=0N,0E"});
    EXPECT_EQ(north[6], "0.0");
    EXPECT_EQ(north[9], "180.0");
    // 78.2 + 180 = 258.2: the long path's heading agrees with the one printed beside it, to the
    // tenth.
    const testing::CsvRecord apart = csvOf({"to", "50.510799S,35.075500W", "--from=59.098598N,176.395096E"});
    EXPECT_EQ(apart[6], "78.2");
    EXPECT_EQ(apart[9], "258.2");
    // list and find in the listing's layout keep its single precision.
    EXPECT_THAT(commandLines(files, {"list"})[0], HasSubstr("46.1 degrees      4,124 miles"));
}

TEST(Commands, FromAPositionNeedsNoStationFile) {
    MemoryFileSystem files = folderWith(TABLE);
    // First without --from, to show that the station file is otherwise needed; then the same
    // folder with it.
    files.files.erase("station.dat");
    EXPECT_THAT(failureOf([&] { commandLines(files, {"list"}); }), HasSubstr("station.dat"));
    // 40 N, 90 W as a locator's square centre is not quite the station: as typed.
    const std::vector<std::string> lines = commandLines(files, {"list", "--from=40N,90W"});
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "   1 London, England                            46.1 degrees      4,124 miles");
}

TEST(Commands, AMissingCityTableLeavesNoHalfReport) {
    MemoryFileSystem files = folderWith(TABLE);
    // The CSV heading does not depend on the table, so it could be written before the table is
    // read. The empty transcript shows that the table is read first. The console stands outside
    // the lambda so that it can be looked at after the failure.
    files.files.erase("location.dat");
    TestConsole t;
    EXPECT_THAT(failureOf([&] {
                    runCommand({t.console, files, {}, ""}, parseCommandLine({"list", "--csv"}));
                }),
                HasSubstr("location.dat"));
    EXPECT_EQ(t.screen.transcript, "");
}

TEST(Commands, WideReportNamesTheStationAndFitsEightyColumns) {
    MemoryFileSystem files =
        folderWith(TABLE + "\"Llanfairpwllgwyngyll\",\"Isle of Anglesey, Wales (UK)\",53.22,4.2\r\n");
    const std::vector<std::string> lines = commandLines(files, {"list", "--long-path", "--locator"});
    // Two heading lines, eight cities, and one more line for the place that doesn't fit.
    ASSERT_EQ(lines.size(), 2u + 8u + 1u);
    EXPECT_EQ(lines[0], "From W9XYZ at 40.0000 N, 90.0000 W, grid EN50aa");
    EXPECT_EQ(lines[1], "   # City, state or country                     Grid   Head  Miles LPhead  LP mi");
    // The long path is the rest of the great circle: 46.1 + 180 = 226.1, and 24,857 - 4,124 =
    // 20,733 miles. Sydney's 256.9 wraps round to 76.9.
    EXPECT_EQ(lines[2], "   1 London, England                          IO91wm   46.1  4,124  226.1 20,733");
    EXPECT_EQ(lines[8], "   7 Sydney, Australia                        QF56od  256.9  9,090   76.9 15,767");
    // A place longer than its 40 columns pushes its numbers to the next line.
    EXPECT_EQ(lines[9], "   8 Llanfairpwllgwyngyll, Isle of Anglesey, Wales (UK)");
    // The 45 blanks are the five columns of the number and the 40 of the place, so the figures
    // stay under their headings. The place here has 50 characters.
    EXPECT_EQ(lines[10], std::string(45, ' ') + " IO73vf   45.6  3,918  225.6 20,939");
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;

    // --km is enough to bring on the wide report. Without the grid and long-path columns the place
    // has more room, and the distance heading changes to km.
    const std::vector<std::string> km = commandLines(files, {"find", "London", "--km"});
    EXPECT_THAT(km, ElementsAre("From W9XYZ at 40.0000 N, 90.0000 W, grid EN50aa",
                                "   # City, state or country                                          Head     km",
                                "   1 London, England                                                 46.1  6,638"));
}

TEST(Commands, CsvHasEveryColumnReadBackAsTheListingShowsIt) {
    MemoryFileSystem files = folderWith(TABLE + "\"Washington, D.C.\",\"USA\",38.9,77.04\r\n");
    // --km changes nothing in the CSV, which has a column for each unit; the heading below is the
    // full set.
    const std::vector<testing::CsvRecord> records = testing::readCsv(commandText(files, {"list", "--csv", "--km"}));
    ASSERT_EQ(records.size(), 1u + 8u);
    EXPECT_THAT(records[0], ElementsAre("number", "name", "state_country", "latitude_n", "longitude_e", "locator",
                                        "heading", "distance_mi", "distance_km", "long_path_heading",
                                        "long_path_distance_mi", "long_path_distance_km"));
    EXPECT_THAT(records[1], ElementsAre("1", "London", "England", "51.5", "-0.12", "IO91wm", "46.1", "4124.4", "6637.5",
                                        "226.1", "20732.9", "33366.4"));
    // Sydney's distance: 9,090.040 miles (Python's math, the same sphere).
    EXPECT_THAT(records[7], ElementsAre("7", "Sydney", "Australia", "-33.87", "151.21", "QF56od", "256.9", "9090.0",
                                        "14629.0", "76.9", "15767.2", "25374.9"));
    // The comma in the name must not split the field, so it has to be written in quotes; the row
    // would otherwise have 13 fields.
    EXPECT_EQ(records[8][1], "Washington, D.C.");
    // The table can't hold a quote or a line end; what the file would do with them.
    EXPECT_EQ(csvField("the \"District\""), "\"the \"\"District\"\"\"");
    EXPECT_EQ(testing::readCsv(csvField("two\r\nlines") + "\r\n")[0][0], "two\r\nlines");
    // Starts at 1 to pass over the heading record. The checks tie the columns of a row to one
    // another, so they hold for whatever cities the table has.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const testing::CsvRecord& r = records[i];
        ASSERT_EQ(r.size(), 12u);
        const double heading = std::stod(r[6]), miles = std::stod(r[7]), km = std::stod(r[8]);
        // Each is rounded to a tenth from its own double-precision value; the
        // long path's heading is the one printed, plus 180.
        EXPECT_NEAR(km, miles * KILOMETRES_PER_MILE, 0.05 * KILOMETRES_PER_MILE + 0.05) << r[1];
        // fmod brings the sum back under 360: 256.9 + 180 = 436.9, which becomes 76.9.
        EXPECT_NEAR(std::stod(r[9]), std::fmod(heading + 180, 360), 1e-9) << r[1];
        // 24857.3 is the way round the sphere in miles, to a tenth. Two rounded distances can
        // differ from it by 0.05 each. In kilometres below, the rounding of this figure also
        // counts, hence the wider 0.25.
        EXPECT_NEAR(std::stod(r[10]), 24857.3 - miles, 0.1) << r[1];
        EXPECT_NEAR(std::stod(r[11]), (24857.3 - miles) * KILOMETRES_PER_MILE, 0.25) << r[1];
    }
    // The to command: the position as typed, its place among those typed, no state.
    const std::vector<testing::CsvRecord> to = testing::readCsv(commandText(files, {"to", "--csv", "FN31pr", "1N 2E"}));
    // The heading record and the two positions. "1N 2E" lies on a corner of squares and takes the
    // one north and east of it, JJ11aa.
    ASSERT_EQ(to.size(), 3u);
    EXPECT_THAT(std::vector<std::string>(to[2].begin(), to[2].begin() + 6),
                ElementsAre("2", "1N 2E", "", "1", "2", "JJ11aa"));
}

TEST(Commands, SortingKeepsTableOrderForTies) {
    // Two cities at one place tie in heading and distance; names tie too.
    const std::string table =
        TABLE + "\"London\",\"Ontario\",42.98,81.25\r\n\"Twin\",\"A\",10,10\r\n\"Twin\",\"B\",10,10\r\n";
    MemoryFileSystem files = folderWith(table);
    // Returns the number column, which keeps a city's place in the table whatever the sort, so it
    // tells the two Londons and the two Twins apart.
    const auto order = [&](std::string_view sort) {
        std::vector<std::string> numbers;
        const std::vector<testing::CsvRecord> records = testing::readCsv(commandText(files, {"list", "--csv", sort}));
        for (std::size_t i = 1; i < records.size(); ++i) numbers.push_back(records[i][0]);
        return numbers;
    };
    EXPECT_THAT(order("--sort=table"), ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9", "10"));
    // Names compare with letter case counting, and capitals come before small letters, so santa fe
    // is last, after both Twins. The Londons, 1 and 8, tie and stay in table order.
    EXPECT_THAT(order("--sort=name"), ElementsAre("1", "8", "2", "4", "6", "3", "7", "9", "10", "5"));
    const std::vector<std::string> byHeading = order("--sort=heading");
    const std::vector<std::string> byDistance = order("--sort=distance");
    // The Twins share one position, so both their heading and their distance are equal. Rows 9 and
    // 10 must come out side by side in that order; a sort that isn't stable could swap them.
    for (const auto* sorted : {&byHeading, &byDistance}) {
        const auto twinA = std::find(sorted->begin(), sorted->end(), "9");
        ASSERT_NE(twinA, sorted->end());
        EXPECT_EQ(*(twinA + 1), "10") << "ties keep table order";
    }
    // Headings rise through the sweep, distances from the nearest.
    const std::vector<testing::CsvRecord> records =
        testing::readCsv(commandText(files, {"list", "--csv", "--sort=heading"}));
    // Starts at 2 because record 0 is the heading line, so the first pair is records 1 and 2.
    // Equal neighbours are allowed, as the Twins are.
    for (std::size_t i = 2; i < records.size(); ++i) EXPECT_LE(std::stod(records[i - 1][6]), std::stod(records[i][6]));
    EXPECT_EQ(byDistance.front(), "8");  // London, Ontario, nearest to Springfield
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

// A heading wherever the two positions differ, however near (its distance
// shows as 0); none only where they coincide, and that place sorts first.
TEST(Commands, AHeadingWhereverThePlacesDiffer) {
    MemoryFileSystem files;
    const struct {
        const char* place;
        const char* line;
    } cases[] = {
        {"40N,90W", "   1 40N,90W                                                          0 miles"},
        {"40.00001N,90W", "   1 40.00001N,90W                               0.0 degrees          0 miles"},  // 1 m
        {"40.0001N,90W", "   1 40.0001N,90W                                0.0 degrees          0 miles"},   // 11 m
        {"40.001N,90W", "   1 40.001N,90W                                 0.0 degrees          0 miles"},    // 111 m
        {"39.999N,90W", "   1 39.999N,90W                               180.0 degrees          0 miles"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandLines(files, {"to", c.place, "--from=40N,90W"}).front(), c.line) << c.place;
    }
    // Across the date line, 0.07 mi: a heading in every layout.
    const std::vector<std::string> across = commandLines(files, {"to", "0N,179.999W", "--from=0N,179.999E", "--csv"});
    EXPECT_THAT(across.back(), ::testing::HasSubstr(",AJ00aa,90.0,0.1,0.2,270.0,"));
    const std::vector<std::string> sorted =
        commandLines(files, {"to", "40.001N,90W", "40N,90W", "--from=40N,90W", "--sort=heading", "--km"});
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_THAT(sorted[2], ::testing::StartsWith("   2 40N,90W ")) << "no heading sorts first";
    EXPECT_THAT(sorted[3], ::testing::EndsWith("0.0      0"));
}

// A table's city at the typed station's position, to the seven digits a
// table keeps, is the station's own place: no heading from the rounding of
// its reading, and it sorts first. A city a digit further off keeps one.
TEST(Commands, ATableCityAtTheTypedStationHasNoHeadingFromRoundingNoise) {
    MemoryFileSystem files;
    files.files["Station.dat"] = "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n";
    files.files["Location.dat"] =
        "\"South\",\"X\",30,72.73\r\n\"Here\",\"X\",41.71,72.73\r\n\"Near\",\"X\",41.71001,72.73\r\n";
    const std::vector<std::string> lines = commandLines(files, {"list", "--from=41.71N,72.73W", "--sort=heading"});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "   2 Here, X                                                                   0");
    EXPECT_THAT(lines[3], ::testing::StartsWith("   3 Near, X")) << "1 m north: a heading of 0.0";
    EXPECT_THAT(lines[3], ::testing::HasSubstr("0.0      0"));
    EXPECT_THAT(lines[4], ::testing::StartsWith("   1 South, X"));
}

// A city numbered 100,000 or more keeps its line in every layout: only a
// long name pushes the numbers down.
TEST(Commands, ATablePastAHundredThousandCitiesKeepsALineACity) {
    std::string table;
    for (int i = 0; i < 100'001; ++i) table += "\"C\",\"S\"," + std::to_string(i % 80) + ",10\r\n";
    MemoryFileSystem files = testing::folderWith(table);
    for (const std::vector<std::string_view>& words : {std::vector<std::string_view>{"list", "--long-path"},
                                                       {"list", "--sort=heading"},
                                                       {"list", "--km", "--locator"},
                                                       {"list", "--sun=2026-06-21"}}) {
        const std::vector<std::string> lines = commandLines(files, words);
        const std::size_t heads = words.back().starts_with("--sun") ? 3 : 2;  // the station's sun under its line
        EXPECT_EQ(lines.size(), 100'001u + heads) << words.back();
        EXPECT_THAT(lines.back(), ::testing::Not(::testing::StartsWith("  "))) << words.back();
        for (std::size_t i = 2; i < lines.size(); i += 25'000) EXPECT_LE(lines[i].size(), 80u) << lines[i];
    }
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

// `station CALL POSITION` and the station dialogue write the same bytes for
// the same degrees and minutes: at every place of the starter table, its
// position to the whole minute, typed each way.
TEST(Commands, TheStationCommandWritesTheDialoguesBytes) {
    std::ifstream starter(BEAMHEADING_DATA_DIR "/location.dat", std::ios::binary);
    int places = 0;
    for (std::string row; std::getline(starter, row);) {
        const std::size_t comma = row.rfind(',', row.rfind(',') - 1);
        const double latitude = std::stod(row.substr(comma + 1));
        const double westLongitude = std::stod(row.substr(row.rfind(',') + 1));
        // Whole degrees and minutes, each with the half's sign, as the dialogue takes them.
        const auto dialogue = [](double value) {
            const long minutes = std::lround(std::fabs(value) * 60);
            const char* sign = value < 0 ? "-" : "";
            return std::pair{std::string(sign) + std::to_string(minutes / 60) + "," + sign + std::to_string(minutes % 60),
                             std::to_string(minutes / 60) + ":" + std::to_string(minutes % 60)};
        };
        const auto [north, northTyped] = dialogue(latitude);
        const auto [west, westTyped] = dialogue(westLongitude);
        const std::string typed =
            northTyped + (latitude < 0 ? "S," : "N,") + westTyped + (westLongitude < 0 ? "E" : "W");
        TestConsole asked({"K1ABC", "", "", "", "", "", north, west});
        MemoryFileSystem byDialogue;
        enterStation(asked.console, byDialogue);
        MemoryFileSystem byCommand;
        TestConsole t;
        runCommand({t.console, byCommand, {}, ""}, parseCommandLine({"station", "K1ABC", typed}));
        ASSERT_EQ(byCommand.files.at("Station.dat"), byDialogue.files.at("Station.dat")) << typed;
        ++places;
    }
    EXPECT_GT(places, 100);
}

}  // namespace
}  // namespace beamheading
