/*
 * Runs the console's printing and asking functions against doubles, so that each scripted reply
 * and each line shown can be compared exactly. TestConsole takes the keyboard's replies in the
 * order they will be read, and gathers what the screen and printer receive. The tests fall into
 * three groups: column stops and widths, centring, and entries. Columns count from 1, and a
 * finished line puts the screen's column back to 1.
 */
#include "console/console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text_columns.h"
#include "console_doubles.h"
#include "failure_of.h"

namespace beamheading {
namespace {

using testing::columnOf;
using testing::TestConsole;

TEST(ColumnStops, WriteUpToTheColumnNothingAtItAndWrapWhenPast) {
    TestConsole t;
    printText(t.console, "abc");
    // "abc" leaves the column at 4, so six spaces bring X to 10. Y then lands at 11 and leaves the
    // column at 12, which is why the stop at 5 needs a new line with four spaces.
    tabTo(t.console, 10);
    printText(t.console, "X");  // X at 10
    tabTo(t.console, 11);       // already there: nothing
    printText(t.console, "Y");
    tabTo(t.console, 5);  // passed: next line, column 5
    printLine(t.console, "Z");
    EXPECT_EQ(t.screen.current(), (std::vector<std::string>{"abc      XY", "    Z"}));
    EXPECT_EQ(t.console.screenColumn, 1);
}

TEST(ColumnStops, ThePrinterKeepsItsOwnColumn) {
    TestConsole t;
    printText(t.console, "screen text");
    printText(t.console, OutputTarget::Printer, "ab");
    tabTo(t.console, OutputTarget::Printer, 6);
    printLine(t.console, OutputTarget::Printer, "c");
    EXPECT_EQ(t.printer.jobs.at(0).lines, (std::vector<std::string>{"ab   c"}));
    // The 11 characters of "screen text" leave the screen at 12. The printer's tab and line end
    // must not move it.
    EXPECT_EQ(t.console.screenColumn, 12);
}

TEST(ColumnStops, CountTerminalColumnsNotBytes) {
    EXPECT_EQ(columnsOf("Zürich"), 6);
    EXPECT_EQ(columnsOf("São Paulo"), 9);
    EXPECT_EQ(columnsOf("\xE2\x82\xAC"), 1);      // the euro sign
    EXPECT_EQ(columnsOf("\xF0\x90\x8D\x88"), 1);  // a four-byte character (Gothic hwair)
    EXPECT_EQ(columnsOf("\xF0\x9F\x93\xA1"), 2);  // an emoji: wide
    EXPECT_EQ(columnsOf("\xE6\x9D\xB1\xE4\xBA\xAC"), 4);  // Tokyo in kanji: two wide characters
    EXPECT_EQ(columnsOf("\xEF\xBC\xA1"), 2);      // a fullwidth A
    EXPECT_EQ(columnsOf("Sa\xCC\x83o"), 3);        // a combining tilde takes no column
    // The literal is split because b is a hex digit: "\xFFb" would be read as one escape.
    EXPECT_EQ(columnsOf("a\xFF"
                        "b"),
              3);                     // a byte that is not UTF-8
    EXPECT_EQ(columnsOf("\xC3"), 1);  // a cut sequence
    // Each byte of the cut sequence takes a column of its own, and the A after them is still
    // counted: 1 + 1 + 1.
    EXPECT_EQ(columnsOf("\xE2\x82"
                        "A"),
              3);                         // cut, then ASCII
    EXPECT_EQ(columnsOf("\xC0\xAF"), 2);  // an overlong form
    TestConsole t;
    printText(t.console, "Zürich");
    // Six columns leave the next one at 7, so three spaces are due. Counting the seven bytes of
    // "Zürich" would give only two.
    tabTo(t.console, 10);
    printLine(t.console, "|");
    EXPECT_EQ(columnOf(t.screen.current().at(0), "|"), 10);
}

TEST(ColumnStops, ControlCharactersAreFoundAndShownAsPlaceholders) {
    const struct {
        const char* text;
        int columns;  // -1: holds a control character
        // One question mark stands for a whole control character, not for each byte: C2 9B becomes
        // a single one. C2 A0 begins with the same byte but is no control character, so it stays.
        const char* shown;
    } cases[] = {
        {"Zürich", 6, "Zürich"},
        {"Evil\x1b[2JTown", -1, "Evil?[2JTown"},
        {"tab\there\x7f", -1, "tab?here?"},
        {"c1 \xC2\x9B"
         "x",
         -1, "c1 ?x"},
        {"nbsp \xC2\xA0", 6, "nbsp \xC2\xA0"},
        {"cut \xC2", 5, "cut \xC2"},
        {"plain ASCII, long enough for words", 34, "plain ASCII, long enough for words"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printableColumns(c.text), c.columns) << c.text;
        EXPECT_EQ(printableText(c.text), c.shown) << c.text;
    }
}

TEST(Centring, StartsAtFortyLessHalfTheLengthRoundedHalfUp) {
    EXPECT_EQ(centredColumn("Main Menu"), 36);                       // 35.5
    EXPECT_EQ(centredColumn("Beam Heading and Distance Menu"), 25);  // 25
    // The trailing space counts towards the length: 40 - 15 / 2 = 32.5, rounded up to 33.
    EXPECT_EQ(centredColumn("Enter number : "), 33);                 // 32.5
    EXPECT_EQ(centredColumn(std::string(28, 'x')), 26);
    TestConsole t;
    printCentred(t.console, "Beam Heading and Distance Menu");
    EXPECT_EQ(t.screen.current().at(0), std::string(24, ' ') + "Beam Heading and Distance Menu");
    EXPECT_EQ(t.console.screenColumn, 1);
}

TEST(Entries, TextIsTheWholeLineAndIsEchoedWhereThePromptLeftOff) {
    TestConsole t({"Sao Paulo, Brazil", ""});
    EXPECT_EQ(askText(t.console, "City : "), "Sao Paulo, Brazil");
    EXPECT_EQ(askText(t.console, "Empty : "), "");
    EXPECT_EQ(t.screen.current(), (std::vector<std::string>{"City : Sao Paulo, Brazil", "Empty : "}));
    EXPECT_EQ(t.console.screenColumn, 1);
}

TEST(Entries, NumbersAndPairs) {
    // Replies are used up in this order, one for each question below. A missing second number, or
    // an empty line, gives 0.
    TestConsole t({"40,30", "40.5", "", " -12.5 ", "", "-40 , -30"});
    EXPECT_EQ(askNumberPair(t.console, ""), std::make_pair(40.0f, 30.0f));
    EXPECT_EQ(askNumberPair(t.console, ""), std::make_pair(40.5f, 0.0f));
    EXPECT_EQ(askNumberPair(t.console, ""), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(askNumber(t.console, ""), -12.5f);
    EXPECT_EQ(askNumber(t.console, ""), 0.0f);  // Enter alone
    EXPECT_EQ(askNumberPair(t.console, ""), std::make_pair(-40.0f, -30.0f));
}

TEST(Entries, AnEntryThatIsNotANumberIsRefusedAndAskedAgain) {
    TestConsole t({"abc", "1 2", "1e99", "7"});
    EXPECT_EQ(askNumber(t.console, "Number : "), 7.0f);
    const auto& lines = t.screen.current();
    // Each of the three refusals takes two lines, the prompt with its entry and then the message,
    // and the accepted 7 takes one: 3 * 2 + 1. The assertion stops the test before a shorter list
    // is indexed.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Number : abc");
    EXPECT_NE(lines[1].find("Please enter one number"), std::string::npos);
    EXPECT_EQ(lines[6], "Number : 7");

    // A lone number makes a pair, but a comma with nothing after it does not.
    TestConsole pair({"40,", "40,30,10", "x,1", "40,30"});
    EXPECT_EQ(askNumberPair(pair.console, ""), std::make_pair(40.0f, 30.0f));
    // Nothing left unread shows that the three bad entries were each read and refused before the
    // good one.
    EXPECT_EQ(pair.keyboard.unread(), 0u);
}

TEST(Entries, AnEntryLongerThanAThousandCharactersIsRefusedAndAskedAgain) {
    // The second entry has exactly the 1,000 characters allowed, so the limit itself is accepted.
    TestConsole t({std::string(5000, 'x'), std::string(1000, 'y')});
    EXPECT_EQ(askText(t.console, "City : "), std::string(1000, 'y'));
    const auto& lines = t.screen.current();
    ASSERT_EQ(lines.size(), 3u);
    // The echo of a refused entry stops at the limit, too.
    EXPECT_EQ(lines[0], "City : " + std::string(1000, 'x'));
    EXPECT_EQ(lines[1], "That entry is too long: at most 1,000 characters, please.");
    EXPECT_EQ(lines[2], "City : " + std::string(1000, 'y'));
}

TEST(Entries, TheEndOfTheInputEndsTheProgramWithAMessage) {
    // With no replies scripted, the first read already meets the end of the input.
    TestConsole t;
    EXPECT_THAT(testing::failureOf([&] { askNumber(t.console, ""); }), ::testing::HasSubstr("keyboard input ended"));
    EXPECT_THROW(waitForEnter(t.console), FatalError);
    EXPECT_THROW(askText(t.console, "City : "), FatalError);
}

TEST(Entries, TheScreenIsFlushedBeforeEveryRead) {
    TestConsole t({"x"});
    askText(t.console, "Prompt : ");
    // Without this flush a prompt could sit in the buffer while the program waits for its answer.
    EXPECT_EQ(t.screen.flushes, 1);
}

}  // namespace
}  // namespace beamheading
