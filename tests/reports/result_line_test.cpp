/*
 * Checks how one place's result line is laid out: the name on the left, the heading and distance
 * in fixed columns whatever stands before them. Each test writes one or more lines with the same
 * path to a console double, then measures where the numbers begin in what the screen or printer
 * received. The names vary in length, encoding and content, since those are what could move the
 * numbers.
 */
#include "reports/result_line.h"

#include <gtest/gtest.h>

#include "console_doubles.h"

namespace beamheading {
namespace {

using testing::columnOf;
using testing::TestConsole;

const GreatCirclePath LONDON_BEAM{46.1187f, 4124.35f};

TEST(ResultLine, PutsHeadingAndDistanceInTheirColumns) {
    TestConsole t;
    writeResultLine(t.console, OutputTarget::Screen, "   1 ", "London", "England", LONDON_BEAM);
    const std::string line = t.screen.current().at(0);
    // The name field is 44 columns: 5 of prefix, 15 of name and 24 of blanks. The heading's 8
    // columns follow, padded on the left, so 46.1 begins at column 49, counted from 1.
    EXPECT_EQ(line, "   1 London, England" + std::string(24, ' ') + "    46.1 degrees" + std::string(4, ' ') +
                        "  4,124 miles");
    EXPECT_EQ(columnOf(line, "46.1"), 49);
    EXPECT_EQ(columnOf(line, " degrees"), 53);
    EXPECT_EQ(columnOf(line, "4,124"), 67);
    EXPECT_EQ(columnOf(line, " miles"), 72);
}

// The accented letters take two bytes but one column, so padding by bytes would move the numbers
// left.
TEST(ResultLine, KeepsItsColumnsWithUtf8Names) {
    TestConsole t;
    writeResultLine(t.console, OutputTarget::Screen, "", "Zürich", "Schweiz", LONDON_BEAM);
    writeResultLine(t.console, OutputTarget::Screen, "", "São Paulo", "Brasil", LONDON_BEAM);
    for (const std::string& line : t.screen.current()) {
        EXPECT_EQ(columnOf(line, "46.1"), 49) << line;
        EXPECT_EQ(columnOf(line, "4,124"), 67) << line;
    }
}

TEST(ResultLine, ALongNamePushesTheNumbersToTheNextLine) {
    TestConsole t;
    // With the prefix, comma and state this makes 50 columns, more than the 44 before the numbers.
    const std::string name(38, 'N');
    writeResultLine(t.console, OutputTarget::Screen, "   2 ", name, "State", LONDON_BEAM);
    ASSERT_EQ(t.screen.current().size(), 2u);
    EXPECT_EQ(t.screen.current().at(0), "   2 " + name + ", State");
    EXPECT_EQ(columnOf(t.screen.current().at(1), "46.1"), 49);
    EXPECT_EQ(t.screen.current().at(1).substr(0, 44), std::string(44, ' '));
}

TEST(ResultLine, OnThePrinterBeginsWithTheName) {
    TestConsole t;
    writeResultLine(t.console, OutputTarget::Printer, "", "London", "England", LONDON_BEAM);
    EXPECT_EQ(t.printer.jobs.at(0).lines.at(0).substr(0, 15), "London, England");
    EXPECT_EQ(columnOf(t.printer.jobs.at(0).lines.at(0), "46.1"), 49);
    EXPECT_TRUE(t.screen.transcript.empty());
}

TEST(ResultLine, ShowsControlCharactersFromTheFileAsPlaceholders) {
    TestConsole t;
    // Each control character becomes one question mark, so a terminal does not act on the escape
    // sequence and the width stays countable.
    writeResultLine(t.console, OutputTarget::Screen, "", "Evil\x1b[2J", "\x07", LONDON_BEAM);
    EXPECT_EQ(t.screen.current().at(0).substr(0, 12), "Evil?[2J, ? ");
    EXPECT_EQ(columnOf(t.screen.current().at(0), "46.1"), 49);
}

}  // namespace
}  // namespace beamheading
