// The reports' layouts through the real commands: every combination of the
// columns on every report fits 80 columns with its heads over its columns
// and its names whole to 14 characters; the sun's columns, lines and CSV
// fields; the clock behind --sun without a date.

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text_columns.h"
#include "commands/commands.h"
#include "console_doubles.h"
#include "country_fixture.h"
#include "csv_reader.h"
#include "reports/report_columns.h"
#include "reports/spot_report.h"
#include "sample_folder.h"
#include "stand_in_clock.h"
#include "sun/solar_position.h"

namespace beamheading {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::MemoryFileSystem;
using testing::TestConsole;

// The call 1A1A in the combinations below belongs to this entity by its prefix 1A, so both the
// call report and the entity list have to place a name of 22 characters.
const std::string MALTA = "Sov Mil Order of Malta:   15:  28:  EU:   41.90:   -12.43:    -1.0:  1A:\n    1A;\n";

// The added city has 31 characters, 42 with its country, to strain the narrower place columns. The
// folder is returned by value, so a test may replace its files without touching another test's.
MemoryFileSystem reportFolder() {
    MemoryFileSystem files =
        testing::folderWith(testing::SAMPLE_TABLE + "\"Ciudad de la Santisima Trinidad\",\"Argentina\",-34.6,58.4\r\n");
    files.files["cty.dat"] = testing::COUNTRY_FIXTURE + MALTA;
    return files;
}

// Takes the words through the real parser and runs the command on a fresh console, so the lines
// returned are this command's alone. The views point into the caller's words, which must live
// until the command has run.
std::vector<std::string> linesOf(MemoryFileSystem& files, const std::vector<std::string>& words, Clock& clock) {
    TestConsole t;
    const std::vector<std::string_view> views(words.begin(), words.end());
    const CommandDevices devices{t.console, files, {}, "", "", false, clock};
    runCommand(devices, parseCommandLine(views));
    return t.screen.current();
}

// For commands whose expected lines do not hang on the time; a test that needs a certain day
// passes its own clock to the overload above.
std::vector<std::string> linesOf(MemoryFileSystem& files, const std::vector<std::string>& words) {
    testing::StandInClock clock;
    return linesOf(files, words, clock);
}

struct Word {
    int first, last;  // columns, from 0
};
// Gives each run of non-blanks with both ends included: "  Pfx Ct" gives 2 to 4 and 6 to 7.
// Positions are bytes, so they equal screen columns only in ASCII lines.
std::vector<Word> wordsOf(const std::string& line) {
    std::vector<Word> words;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        // The index is not moved past a word once found; a character that follows a non-blank is
        // skipped here instead, so a word is added only once.
        if (line[i] == ' ' || (i > 0 && line[i - 1] != ' ')) continue;
        int end = i;
        while (end + 1 < static_cast<int>(line.size()) && line[end + 1] != ' ') ++end;
        words.push_back({i, end});
    }
    return words;
}

// A head stands over its column when the row has a character under its
// first letter (a column of text) or under its last (a column of numbers).
void expectHeadsOverColumns(std::string heads, const std::string& row, const std::string& what) {
    const std::size_t place = heads.find("City, state or country");
    // This head is several words over one column, and "state" or "or" may well stand over blanks
    // under a short name. Underscores make it one word, and the equal length of 22 leaves the
    // heads after it in place.
    if (place != std::string::npos) heads.replace(place, 22, "City,_state_or_country");
    for (const Word& word : wordsOf(heads)) {
        const auto filled = [&](int at) { return at < static_cast<int>(row.size()) && row[at] != ' '; };
        EXPECT_TRUE(filled(word.first) || filled(word.last))
            << what << ": '" << heads.substr(word.first, word.last - word.first + 1) << "' over nothing\n"
            << heads << "\n"
            << row;
    }
}

TEST(ReportLayouts, EveryCombinationFitsEightyColumnsWithItsHeadsOverItsColumns) {
    MemoryFileSystem files = reportFolder();
    const std::vector<std::vector<std::string>> commands{{"list"},
                                                         {"find", "S"},
                                                         {"to", "FN31pr", "33.87S 151.21E"},
                                                         {"call", "KH6XX", "W1AW/P", "CT3/W1AW/P", "1A1A"},
                                                         {"dxcc"}};
    const char* const options[] = {"--long-path", "--km", "--locator", "--sun=2026-12-22"};
    for (const std::vector<std::string>& command : commands) {
        // Each bit of the number chooses one option: 5 is bits 0 and 2, so --long-path with
        // --locator. Counting from 1 leaves out the plain report, and 15 choices on five commands
        // make 75 runs.
        for (unsigned chosen = 1; chosen < 16; ++chosen) {
            std::vector<std::string> words = command;
            for (unsigned i = 0; i < 4; ++i) {
                if (chosen & (1u << i)) words.emplace_back(options[i]);
            }
            std::string what;
            for (const std::string& word : words) what += word + " ";
            const std::vector<std::string> lines = linesOf(files, words);
            for (const std::string& line : lines) EXPECT_LE(columnsOf(line), 80) << what << "\n" << line;
            // The heads: one line, or two over a row's two lines.
            const auto first =
                std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("   # "); });
            ASSERT_NE(first, lines.end()) << what;
            // A second line of heads is told from a row's pushed numbers by having no digit. Heads
            // with a digit in them would be taken for a row here.
            const bool twoLines = first + 1 != lines.end() && (first + 1)->starts_with("      ") &&
                                  (first + 1)->find_first_of("0123456789") == std::string::npos;
            const std::size_t heads = static_cast<std::size_t>(first - lines.begin());
            for (std::size_t at = heads + (twoLines ? 2 : 1); at < lines.size(); ++at) {
                // The running number is right-aligned in four columns, so its last digit is at
                // index 3. Second lines of a row and grey-line notes are blank there and are
                // passed over.
                if (!std::isdigit(static_cast<unsigned char>(lines[at][3]))) continue;  // a row's first line
                if (lines[at].find(": no entity") != std::string::npos) continue;
                std::string row = lines[at];
                // A long place's numbers pushed to the next line, as the listing does.
                if (!twoLines && at + 1 < lines.size() && lines[at + 1].starts_with("          ")) {
                    // Lays the row's text over the blanks that begin the next line, giving one
                    // line with the name and its numbers both in their columns. Ten spaces are
                    // asked for because a grey-line note, which begins with five, must not be
                    // joined on.
                    row = std::string(lines[at + 1]).replace(0, row.size(), row);
                }
                expectHeadsOverColumns(lines[heads], row, what);
                if (twoLines) expectHeadsOverColumns(lines[heads + 1], lines[at + 1], what);
            }
            // A name of 14 characters or fewer is never cut; a longer one keeps 13 and ".".
            const std::string all = [&] {
                std::string text;
                for (const std::string& line : lines) text += line + "\n";
                return text;
            }();
            if (command[0] == "call" || command[0] == "dxcc") {
                EXPECT_THAT(all, HasSubstr("United States ")) << what;
                EXPECT_THAT(all, HasSubstr("Sov Mil Order ")) << what;
            }
            if (command[0] == "call") {
                // The blanks on both sides show that none of the call's ten characters was cut
                // off.
                EXPECT_THAT(all, HasSubstr(" CT3/W1AW/P ")) << what << " the call whole";
            }
        }
    }
}

// A value wider than its column: a call one character too long keeps its
// blank before the next column; a text cut to its room is exactly as wide
// as the room, "." last.
TEST(ReportLayouts, AnOverlongValueKeepsItsGapAndACutTextItsRoom) {
    struct Row {
        std::string name, call, entity, zone;
    };
    const auto field = [](std::string Row::*member) {
        return [member](std::string& out, const Row& row) { out += row.*member; };
    };
    const ReportLayout<Row> layout({{"Name", 0, 0, Align::Left, Overflow::Push, 0, field(&Row::name)},
                                    {"Call", 1, 6, Align::Left, Overflow::Push, 0, field(&Row::call)},
                                    {"Entity", 1, 8, Align::Left, Overflow::Cut, 0, field(&Row::entity)},
                                    {"CQ", 1, 2, Align::Right, Overflow::Push, 0, field(&Row::zone)}});
    TestConsole t;
    layout.writeRow(t.console, {"London", "JA1ABCD", "Fed. Rep. of Germany", "14"});
    layout.writeRow(t.console, {"Paris", "W1AW", "Zo\u00eb", "5"});
    const std::vector<std::string> lines = t.screen.current();
    ASSERT_GE(lines.size(), 2u);
    const std::size_t call = static_cast<std::size_t>(layout.startOf(1) - 1);
    EXPECT_EQ(lines[0].substr(call), "JA1ABCD Fed. Re. 14");
    EXPECT_EQ(lines[1].substr(call), "W1AW   Zo\u00eb       5");
}

// A spot's line: 80 columns, its comment cut to the room left; on a wider
// terminal the comment takes the room there is; an empty end leaves no blank.
TEST(ReportLayouts, ASpotsCommentTakesTheRoomTheTerminalHas) {
    SpotRow row{};
    row.minuteOfDay = 12 * 60 + 34;
    row.kilohertz = 14025.0;
    row.mode = "CW";
    row.call = "VP8LP";
    row.entity = "Falkland Islands";
    row.sun = "day";
    row.split = 14026.5;
    row.remark = "pse QRX 5 min, then EU only";
    for (const auto& [columns, line] :
         {std::pair{0, "12:34  14025.0 CW   VP8LP      Falkland Is.               day   +1.5 pse QRX 5."},
          std::pair{
              100,
              "12:34  14025.0 CW   VP8LP      Falkland Is.               day   +1.5 pse QRX 5 min, then EU only"}}) {
        TestConsole t;
        writeSpotRow(t.console, spotLayout(false, false, false, columns), row);
        EXPECT_EQ(t.screen.current().at(0), line) << columns;
    }
    row.split.reset();
    row.remark = "";
    TestConsole t;
    writeSpotRow(t.console, spotLayout(false, false), row);
    EXPECT_EQ(t.screen.current().at(0), "12:34  14025.0 CW   VP8LP      Falkland Is.               day");
}

// The call column takes eleven more columns than the entity list has, which is why the same four
// numbers need a second line there. The long path can be checked by hand: 273.1 - 180 is 93.1, and
// 4,119 + 20,739 is 24,858 miles, once round the earth.
TEST(ReportLayouts, AWideReportBelowEightyColumnsIsOneLineAPlace) {
    MemoryFileSystem files = reportFolder();
    EXPECT_THAT(linesOf(files, {"call", "KH6XX", "--long-path"}),
                ElementsAre("From W9XYZ at 40.0000 N, 90.0000 W, grid EN50aa, country file of no version",
                            "   # Call       Pfx    Entity                     Ct CQ ITU UTC      Head  Miles",
                            "                                                                   LPhead  LP mi",
                            "   1 KH6XX      KH6    Hawaii                     OC 31  61 -10     273.1  4,119",
                            "                                                                     93.1 20,739"));
    // Where one line holds them all, it is one line.
    EXPECT_THAT(linesOf(files, {"dxcc", "--long-path", "--continent=OC"}),
                ElementsAre("From W9XYZ at 40.0000 N, 90.0000 W, grid EN50aa, country file of no version",
                            "   # Pfx    Entity                  Ct CQ ITU UTC      Head  Miles LPhead  LP mi",
                            "   1 KH6    Hawaii                  OC 31  61 -10     273.1  4,119   93.1 20,739"));
}

// A table's name with control characters goes out as "?" for each (never
// an escape), and the numbers after it stay under their heads.
TEST(ReportLayouts, ATablesControlCharactersShownAsQuestionMarksInTheirColumns) {
    MemoryFileSystem files =
        testing::folderWith("\"London\",\"England\",51.5,0.12\r\n\"Evil\x1b[2J\",\"\x07\xc2\x9b\",51.5,0.12\r\n");
    const std::vector<std::string> lines = linesOf(files, {"list", "--long-path", "--locator"});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].substr(0, 20), "   2 Evil?[2J, ??   ");
    EXPECT_EQ(lines[3].substr(20), lines[2].substr(20)) << "the same place: the same numbers in the same columns";
    expectHeadsOverColumns(lines[1], lines[3], "a name with control characters");
}

TEST(SunInReports, RiseAndSetColumnsTheStationsLineAndTheGreyLine) {
    MemoryFileSystem files = reportFolder();
    files.files["location.dat"] =
        "\"London\",\"England\",51.5,0.12\r\n\"Sydney\",\"Australia\",-33.87,-151.21\r\n"
        "\"Tromso\",\"Norway\",69.65,-18.96\r\n";
    EXPECT_THAT(linesOf(files, {"list", "--sun=2026-06-21"}),
                ElementsAre("From W9XYZ at 40.0000 N, 90.0000 W, grid EN50aa",
                            "On 2026-06-21, sunrise 10:31, sunset 01:32 next day UTC at the station",
                            "   # City, state or country                            Head  Miles   Rise    Set",
                            "   1 London, England                                   46.1  4,124  03:43  20:22",
                            // Sydney's day begins before 00:00 UTC: its sunrise is the evening before, marked.
                            "   2 Sydney, Australia                                256.9  9,090 21:00-  06:54",
                            "   3 Tromso, Norway                                    22.6  4,069    up all day"));
    // A path's grey-line windows: twilight is the sun 0 to 6 degrees down at both ends.
    EXPECT_THAT(linesOf(files, {"to", "60N,30E", "--sun=2026-12-22"}),
                ElementsAre("From W9XYZ at 40.0000 N, 90.0000 W, grid EN50aa",
                            "On 2026-12-22, sunrise 13:19, sunset 22:39 UTC at the station",
                            "   # City, state or country                            Head  Miles   Rise    Set",
                            "   1 60N,30E                                           27.7  4,735  07:02  12:55",
                            "     grey line, both ends in twilight: 12:49-13:24 UTC"));
    const std::vector<std::string> csv = linesOf(files, {"list", "--csv", "--sun=2026-06-21"});
    EXPECT_THAT(csv[0], ::testing::EndsWith(",long_path_distance_km,sunrise_utc,sunset_utc\r"));
    // ISO 8601 moments, the day before included: a spreadsheet reads them.
    EXPECT_THAT(csv[2], ::testing::EndsWith(",2026-06-20T21:00Z,2026-06-21T06:54Z\r"));
    EXPECT_THAT(csv[3], ::testing::EndsWith(",up,up\r"));
}

TEST(SunInReports, NearThePolesTheCrossingThatHappensAndNoneTooNearThePole) {
    MemoryFileSystem files = reportFolder();
    // The first days of the midnight sun: the sun rises once, after its last
    // dip below the horizon, and does not set.
    std::string csv;
    for (const std::string& line :
         linesOf(files, {"to", "69.0752N,79.1873E", "89.9N,0E", "70N,20E", "--sun=2026-05-20", "--csv"})) {
        csv += line + "\n";
    }
    const std::vector<testing::CsvRecord> records = testing::readCsv(csv);
    ASSERT_EQ(records.size(), 4u);
    const testing::CsvRecord& first = records[1];
    ASSERT_EQ(first.size(), 14u);
    EXPECT_EQ(first[13], "") << "no sunset that day";
    ASSERT_EQ(first[12].size(), 17u);
    EXPECT_TRUE(first[12].starts_with("2026-05-19T")) << "the rise is the evening before DATE: " << first[12];
    const int minute = std::stoi(first[12].substr(11, 2)) * 60 + std::stoi(first[12].substr(14, 2));
    // At the time given the sun's centre stands at the horizon of sunrise (a minute's rounding aside).
    for (const int off : {-2, 2}) {
        const double height = sunElevation(1'779'235'200.0 - 86400 + (minute + off) * 60.0, 69.0752, -79.1873) + 0.833;
        EXPECT_EQ(height > 0, off > 0) << first[12] << " " << off;
    }
    EXPECT_EQ(records[2][12], "") << "near the pole: no times";
    EXPECT_EQ(records[3][12], "up");
    EXPECT_THAT(linesOf(files, {"to", "89.9N,0E", "--sun=2026-05-20"})[3], ::testing::EndsWith(" near the pole"));
}

// A grey-line window over midnight ends on the next day, as PyEphem has it
// (the sun 0 to 6 degrees below the horizon at both ends); a station whose
// sun crosses the horizon once that day says which.
TEST(SunInReports, AWindowOverMidnightEndsTheNextDayAndAOneSidedDayIsSaidSo) {
    MemoryFileSystem files = reportFolder();
    EXPECT_EQ(linesOf(files, {"to", "66.1716N,88.5064E", "--from=39.3899S,83.4883E", "--sun=2026-09-23"}).back(),
              "     grey line, both ends in twilight: 12:20-12:51, 23:46-00:02 UTC");
    EXPECT_EQ(linesOf(files, {"to", "33.9997S,97.9515W", "--from=41.71N,72.73W", "--sun=2022-04-20"}).back(),
              "     grey line, both ends in twilight: 00:00-00:06, 23:59-00:07 UTC");
    EXPECT_EQ(linesOf(files, {"to", "40N,90W", "--from=71.1408S,125.0252W", "--sun=2027-11-13"})[1],
              "On 2027-11-13, sunrise 08:28 UTC and no sunset at the station");
}

TEST(SunInReports, WithoutADateTheDayIsTheClocks) {
    MemoryFileSystem files = reportFolder();
    // The date must come from the clock passed in: the line expected is the one that
    // --sun=2026-06-21 gives for the same station.
    testing::StandInClock midsummer(1'782'043'400);  // 2026-06-21 12:03:20 UTC
    EXPECT_EQ(linesOf(files, {"list", "--sun"}, midsummer)[1],
              "On 2026-06-21, sunrise 10:31, sunset 01:32 next day UTC at the station");
}

}  // namespace
}  // namespace beamheading
