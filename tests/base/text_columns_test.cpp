// The columns a text takes on the terminal, and how a text of a data file
// is shown there.

#include "base/text_columns.h"

#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "base/plain_numbers.h"

namespace beamheading {
namespace {

TEST(TextColumns, OneColumnACharacterAndControlsShownAsQuestionMarks) {
    EXPECT_EQ(columnsOf("London"), 6);
    EXPECT_EQ(columnsOf("S\xc3\xa3o Paulo"), 9);      // São Paulo
    EXPECT_EQ(columnsOf("\xc3\x9cr\xc3\xbcmqi"), 6);  // Ürümqi
    // Measured and checked at once: a control character of any kind is -1.
    for (const auto& [text, columns] : {std::pair<std::string_view, int>{"S\xc3\xa3o Paulo", 9},
                                        {"\xe6\x9d\xb1\xe4\xba\xac", 4},  // Tokyo's two wide characters
                                        {"e\xcc\x81", 1},                 // e and a combining acute
                                        {"\xc2\xa0", 1},                  // a no-break space, C2 but no control
                                        {"\x80", 1},                      // a byte that begins no character
                                        {"tab\t", -1},
                                        {"del\x7f", -1},
                                        {"csi\xc2\x9b", -1}}) {
        EXPECT_EQ(shownColumns(text), columns) << text;
    }
    EXPECT_EQ(printableText("a\x1b[31mb"), "a?[31mb");  // an escape never goes out raw
    EXPECT_EQ(printableText("bell\x07"), "bell?");
    EXPECT_EQ(printableText("\xc2\x9b"
                            "2J"),
              "?2J");  // C1's CSI in UTF-8
    EXPECT_EQ(printableText("S\xc3\xa3o"), "S\xc3\xa3o");
    std::string out = "x";
    appendPrintable(out, "\t");
    EXPECT_EQ(out, "x?");
    EXPECT_EQ(utf8SequenceLength("\xe2\x80\x99", 0), 3u);
    EXPECT_EQ(utf8SequenceLength("\x80", 0), 0u);          // a stray continuation byte
    EXPECT_EQ(utf8SequenceLength("\xc0\xaf", 0), 0u);      // an overlong form
    EXPECT_EQ(utf8SequenceLength("\xed\xa0\x80", 0), 0u);  // a surrogate
}

TEST(PlainNumbers, DecimalsAsTypedAndSignificantDigits) {
    EXPECT_EQ(parseDecimal("40"), 40.0f);
    EXPECT_EQ(parseDecimal("-12.5"), -12.5f);
    EXPECT_EQ(parseDecimal(".5"), 0.5f);
    EXPECT_EQ(parseDecimal("1e3"), 1000.0f);
    EXPECT_FALSE(parseDecimal("12a"));
    EXPECT_FALSE(parseDecimal(""));
    EXPECT_EQ(significantText(-72.72722, 7), "-72.72722");
    EXPECT_EQ(significantText(51.5, 7), "51.5");
    EXPECT_EQ(trimBlanks("  W1AW "), "W1AW");
}

TEST(MessageLines, EachLineFitsEightyColumnsBrokenAtBlanks) {
    const std::string message =
        "the print spooler did not take the listing (The printer is out of paper. Load paper and try "
        "again, or choose another printer):\nnothing was printed";
    const std::string text = messageLines(message);
    EXPECT_EQ(text,
              "beamheading: the print spooler did not take the listing (The printer is out of\n"
              "beamheading: paper. Load paper and try again, or choose another printer):\n"
              "beamheading: nothing was printed\n");
    // A word longer than a line stays whole; a short message is one line.
    const std::string path(90, 'x');
    EXPECT_EQ(messageLines("cannot read " + path), "beamheading: cannot read\nbeamheading: " + path + "\n");
    EXPECT_EQ(messageLines("Zo\u00eb's file"), "beamheading: Zo\u00eb's file\n");
}

TEST(MessageLines, ALongWordALineOfItsOwnColumnsCountedAndNoPathBrokenInside) {
    const std::string path = "/nonexistent/" + std::string(70, 'd') + "/map.svg";
    const std::string kanji = "\u6771\u4eac";  // two characters, four columns
    std::string wide;
    for (int i = 0; i < 14; ++i) wide += kanji;  // 56 columns
    const struct {
        std::string message, lines;
    } cases[] = {
        // The word alone on its line, and the rest still broken.
        {"cannot write the map to " + path + ": there is no folder /nonexistent; make it first, then give -o again",
         "beamheading: cannot write the map to\nbeamheading: " + path +
             ":\nbeamheading: there is no folder /nonexistent; make it first, then give -o again\n"},
        // Wide characters take two columns each.
        {"no city begins with " + wide + " in location.dat",
         "beamheading: no city begins with\nbeamheading: " + wide + " in\nbeamheading: location.dat\n"},
        // A quoted path, and a path with a blank, each stay whole.
        {"the country file named by --cty, '/home/op/my logs/cty.dat', can't be read: check the name",
         "beamheading: the country file named by --cty, '/home/op/my logs/cty.dat', can't\nbeamheading: be read: "
         "check the name\n"},
        {"the shipped table of the areas, /usr/local/pre fix's/share/beamheading/areas.dat, is not there",
         "beamheading: the shipped table of the areas,\nbeamheading: /usr/local/pre fix's/share/beamheading/areas.dat, "
         "is not there\n"},
    };
    for (const auto& c : cases) {
        const std::string text = messageLines(c.message);
        EXPECT_EQ(text, c.lines) << c.message;
        for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            const std::string line = text.substr(at, end - at);
            if (line.find(path) == std::string::npos) {
                EXPECT_LE(columnsOf(line), 80) << line;
            }
        }
    }
}

}  // namespace
}  // namespace beamheading
