/*
 * Checks that records are written in one fixed form and that the reader takes back both that form
 * and the looser ones of other tools. formatRecordLine and formatNumberField make the text;
 * readBack sends bytes the other way, through a MemoryFileSystem, openCityTable and readCity. Many
 * checks run with two read sizes, so that a field cut by the end of a read gives the same value as
 * one read whole. The last test compares 20,000 seeded random numbers with std::from_chars.
 */
#include "datafiles/record_format.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "datafiles/city_table.h"
#include "datafiles/station.h"
#include "memory_file_system.h"

namespace beamheading {
namespace {

using testing::MemoryFileSystem;

// Expects exactly one record in the bytes: the reader may not be at its end before it and must be
// at its end after it, so blank lines or a 1A mark that follow may not count as more data. Pieces
// of 7 bytes are shorter than nearly any line, which makes the reader join fields across reads.
CityRecord readBack(const std::string& bytes, std::size_t piece = 7) {
    MemoryFileSystem files;
    files.readPiece = piece;
    files.files["Location.dat"] = bytes;
    RecordReader reader = openCityTable(files);
    EXPECT_FALSE(reader.atEnd());
    CityRecord city;
    readCity(reader, city);
    EXPECT_TRUE(reader.atEnd());
    return city;
}

// One case for both directions: `city` is what gets written and also what must come back, and
// `written` is the exact line with its CR LF.
struct Line {
    const char* what;
    CityRecord city;
    const char* written;
};

// Both ways: the record is written as this line, and the line reads back as the record.
TEST(RecordFormat, WritesAndReadsBackTheseLines) {
    const Line cases[] = {
        {"Lima", {"Lima", "Peru", -12.05f, 77.03f}, "\"Lima\",\"Peru\",-12.05,77.03\r\n"},
        {"a name with a comma",
         {"Washington, D.C.", "USA", 38.9f, 77.04f},
         "\"Washington, D.C.\",\"USA\",38.9,77.04\r\n"},
        {"empty texts", {"", "", 0, 0}, "\"\",\"\",0,0\r\n"},
        {"40 degrees 7 minutes", {"X", "Y", degreesFromMinutes(40, 7), 90}, "\"X\",\"Y\",40.11666,90\r\n"},
        {"a value below 1", {"X", "Y", 0.5f, -0.25f}, "\"X\",\"Y\",0.5,-0.25\r\n"},
        {"very small and very large", {"X", "Y", 0.00001f, 12345678}, "\"X\",\"Y\",1E-05,1.234568E+07\r\n"},
        {"UTF-8 names", {"Zürich", "Schweiz", 47.37f, -8.54f}, "\"Zürich\",\"Schweiz\",47.37,-8.54\r\n"},
    };
    for (const Line& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(formatRecordLine({c.city.name, c.city.stateCountry, c.city.latitude, c.city.longitude}), c.written);
        const CityRecord back = readBack(c.written);
        EXPECT_EQ(back.name, c.city.name);
        EXPECT_EQ(back.stateCountry, c.city.stateCountry);
        // The numbers are compared as written text, because seven digits do not always bring back
        // the same float: 12345678 is written 1.234568E+07, which reads as 12345680. Both values
        // give the same text, so writing a record again does not change it further.
        EXPECT_EQ(formatNumberField(back.latitude), formatNumberField(c.city.latitude));
        EXPECT_EQ(formatNumberField(back.longitude), formatNumberField(c.city.longitude));
    }
}

// Floats near 40 lie about 0.0000038 apart. 40 degrees 7 minutes is held as about 40.1166649 and
// written with seven digits as 40.11666; the float nearest to that text is about 40.1166611, the
// next one down. Both are written as 40.11666, so the loss happens once and does not grow.
TEST(RecordFormat, FortyDegreesSevenMinutesReadsBackOneUnitLower) {
    const float written = degreesFromMinutes(40, 7);
    const float back = readBack("\"X\",\"Y\",40.11666,0\r\n").latitude;
    EXPECT_EQ(back, std::nextafter(written, 0.0f));
}

// A line end separates fields just as a comma does, so a record is four fields in a row and may
// cover four lines. The values are compared exactly here, unlike in the test of written lines, as
// each expected float comes from the same decimal as the text.
TEST(RecordFormat, ReadsTheFormsOtherToolsWrite) {
    const struct {
        const char* what;
        const char* bytes;
        CityRecord city;
    } cases[] = {
        {"no zero before the point", "\"A\",\"B\",.5,-.25\r\n", {"A", "B", 0.5f, -0.25f}},
        {"exponents", "\"A\",\"B\",1.5e1,-2E-1\r\n", {"A", "B", 15, -0.2f}},
        {"LF line ends", "\"A\",\"B\",1,2\n", {"A", "B", 1, 2}},
        {"no final line end", "\"A\",\"B\",1,2", {"A", "B", 1, 2}},
        {"blanks around fields", "  \"A\" , \"B\"\t,  1 ,2  \r\n", {"A", "B", 1, 2}},
        {"unquoted texts, blanks trimmed", " Lima  , Peru ,-12.05,77.03\r\n", {"Lima", "Peru", -12.05f, 77.03f}},
        {"fields spread over lines", "\"A\"\r\n\"B\"\r\n1\r\n2\r\n", {"A", "B", 1, 2}},
        {"a DOS end-of-file mark", "\"A\",\"B\",1,2\r\n\x1A", {"A", "B", 1, 2}},
        {"a mark right after the last field", "\"A\",\"B\",1,2\x1A", {"A", "B", 1, 2}},
        {"a quoted number", "\"A\",\"B\",\"1\",2\r\n", {"A", "B", 1, 2}},
        {"blank lines around", "\r\n\r\n\"A\",\"B\",1,2\r\n\r\n\r\n", {"A", "B", 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With 4096 each case fits in a single read; with 7 each is split.
        for (const std::size_t piece : {std::size_t{7}, std::size_t{4096}}) {
            const CityRecord back = readBack(c.bytes, piece);
            EXPECT_EQ(back.name, c.city.name);
            EXPECT_EQ(back.stateCountry, c.city.stateCountry);
            EXPECT_EQ(back.latitude, c.city.latitude);
            EXPECT_EQ(back.longitude, c.city.longitude);
        }
    }
}

// The reader ends a text at the next quote and wants that quote on the same line, so a text with a
// quote or a line break inside could not be read back. Minus zero is not refused but written as
// plain 0.
TEST(RecordFormat, RefusesATextItCannotStore) {
    EXPECT_THROW(formatRecordLine({std::string_view("Say \"cheese\""), 1.0f}), FatalError);
    EXPECT_THROW(formatRecordLine({std::string_view("two\nlines")}), FatalError);
    EXPECT_THROW(formatNumberField(NAN), FatalError);
    EXPECT_EQ(formatNumberField(-0.0f), "0");
}

TEST(RecordFormat, DoesNotDependOnTheLocale) {
    // Copied into a string, because a later setlocale call may overwrite the text that the
    // returned pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale on this machine";
    // German writes a decimal comma. Formatting by the locale would give -12,05, which a reader
    // would take for two fields.
    EXPECT_EQ(formatNumberField(-12.05f), "-12.05");
    EXPECT_EQ(readBack("\"A\",\"B\",40.5,1\r\n").latitude, 40.5f);
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECTs, which let the test carry on to this line when they fail.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

// The reader's fast paths must give exactly what the correctly rounded
// std::from_chars gives, for every form of number a table may hold.
TEST(RecordFormat, ReadsEveryNumberExactlyAsCorrectRoundingGivesIt) {
    // The fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string table;
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) {
        std::string text = (random() % 2) ? "-" : "";
        const int whole = static_cast<int>(random() % 9), decimals = static_cast<int>(random() % 12);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
        if (decimals > 0 || whole == 0) text += '.';
        // With no whole digits and no decimals drawn, one decimal is added all the same, so that
        // no text is just a point or a minus and a point.
        for (int d = 0; d < decimals || (whole == 0 && d == 0); ++d) text += static_cast<char>('0' + random() % 10);
        // Exponents run from -10 to 9. With at most 8 whole digits and 11 decimals, values stay
        // below 1e17 and, unless zero, at or above 1e-21, well inside a float's range, so
        // from_chars always has a value to give.
        if (random() % 10 == 0) text.append("e").append(std::to_string(static_cast<int>(random() % 20) - 10));
        texts.push_back(text);
        // Each number stands twice, once before a comma and once before a line end, as the reader
        // may finish the two differently. Every third line ends in LF alone.
        table += "\"N\",\"S\"," + text + "," + text + ((i % 3) ? "\r\n" : "\n");
    }
    for (const std::size_t piece : {std::size_t{7}, std::size_t{1} << 16}) {
        MemoryFileSystem files = testing::folderWithTable(table, piece);
        RecordReader reader = openCityTable(files);
        CityRecord city;
        for (const std::string& text : texts) {
            ASSERT_FALSE(reader.atEnd());
            readCity(reader, city);
            float expected = 0;
            std::from_chars(text.data(), text.data() + text.size(), expected);
            // ASSERT stops at the first difference, since one fault in the reader could otherwise
            // report thousands of lines.
            ASSERT_EQ(city.latitude, expected) << text;
            ASSERT_EQ(city.longitude, expected) << text;
        }
        EXPECT_TRUE(reader.atEnd());
    }
}

}  // namespace
}  // namespace beamheading
