/*
 * Checks what the reader says about faulty tables, down to the file, line and field, and that it
 * copes with awkward but valid ones. Tables are given as strings through a MemoryFileSystem;
 * failureReading reads one until something throws and returns the message. Pieces of different
 * sizes are used because neither values nor line counts may depend on where a read ends. The later
 * tests cover missing files, the copy command offered to the user, and loading the station.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "datafiles/city_table.h"
#include "datafiles/data_file_names.h"
#include "datafiles/shipped_data.h"
#include "datafiles/station.h"
#include "failure_of.h"
#include "memory_file_system.h"

namespace beamheading {
namespace {

using testing::MemoryFileSystem;

// Reads records until the first fault, so good lines can be put in front to move the fault further
// down the table.
std::string failureReading(const std::string& table, std::size_t piece = 7) {
    MemoryFileSystem files = testing::folderWithTable(table, piece);
    return testing::failureOf([&] {
        RecordReader reader = openCityTable(files);
        CityRecord city;
        while (!reader.atEnd()) readCity(reader, city);
    });
}

TEST(RecordReader, ReportsTheFileLineAndFieldOfEachFault) {
    // A whole record on one line: each one placed in front raises the expected line number by one.
    const std::string good = "\"A\",\"B\",1,2\r\n";
    const struct {
        const char* what;
        std::string table;
        const char* message;
    } cases[] = {
        {"a record cut short", good + "\"C\",\"D\",3\r\n",
         "location.dat, line 2, field 4 (longitude): the file ends before this field"},
        {"a number that is not one", good + good + "\"C\",\"D\",north,4\r\n",
         "location.dat, line 3, field 3 (latitude): \"north\" is not a number the program can use"},
        {"a quote never closed", good + "\"C,\"D\",3,4\r\n" + good,
         "location.dat, line 2, field 1 (name): there is more after the closing quote of \"C,\""},
        {"a quote open at the line end", good + "\"C\",\"D\r\n" + good,
         "location.dat, line 2, field 2 (state/country): the text \"D?\" has no closing quote on its line"},
        {"a number too large for single precision", good + "\"C\",\"D\",1e40,4\r\n",
         "location.dat, line 2, field 3 (latitude): \"1e40\" is not a number the program can use"},
        {"nan", good + "\"C\",\"D\",nan,4\r\n",
         "location.dat, line 2, field 3 (latitude): \"nan\" is not a number the program can use"},
        {"an empty number", good + "\"C\",\"D\",,4\r\n",
         "location.dat, line 2, field 3 (latitude): the number is missing"},
    };
    // Some of the messages need tracing. In "C,"D" the quote before D closes the text, which makes
    // it C, with D left over. In "D followed by CR LF the line ends at the LF, so the CR belongs
    // to the text and is shown as a question mark. 1e40 is a proper number but beyond the largest
    // float, about 3.4e38. A record cut short is reported on the line of its last field, not on
    // the empty line after it.
    for (const auto& c : cases) {
        EXPECT_EQ(failureReading(c.table), c.message) << c.what;
        EXPECT_EQ(failureReading(c.table, 4096), c.message) << c.what << ", read in large blocks";
    }
}

// Names of every length, so that the quote, the line end and the 1A mark
// fall on every place of the reader's eight-byte word scan.
TEST(RecordReader, FindsTheClosingQuoteAtEveryPlace) {
    // Lengths 0 to 39 go through the eight places of a word five times over, and the empty name
    // puts the closing quote right after the opening one.
    std::string table;
    for (int length = 0; length < 40; ++length)
        table.append("\"").append(static_cast<std::size_t>(length), 'a').append("\",\"b\",1,2\r\n");
    for (const std::size_t piece : {std::size_t{7}, std::size_t{1} << 16}) {
        MemoryFileSystem files = testing::folderWithTable(table, piece);
        RecordReader reader = openCityTable(files);
        CityRecord city;
        for (std::size_t length = 0; length < 40; ++length) {
            ASSERT_FALSE(reader.atEnd());
            readCity(reader, city);
            ASSERT_EQ(city.name, std::string(length, 'a'));
        }
        EXPECT_TRUE(reader.atEnd());
    }
    for (int length = 0; length < 20; ++length) {
        const std::string name(static_cast<std::size_t>(length), 'a');
        // The line ends in LF alone here, so the quoted text in the message is the bare name with
        // no question mark for a CR.
        EXPECT_EQ(failureReading("\"x\",\"y\",1,2\r\n\"" + name + "\n\"b\",1,2\r\n", 4096),
                  "location.dat, line 2, field 1 (name): the text \"" + name + "\" has no closing quote on its line");
        // The 1A mark ends the file even inside quotes: the closing quote that comes after it is
        // not seen, and the text counts as unclosed.
        EXPECT_EQ(failureReading("\"" + name + "\x1A\",\"b\",1,2\r\n", 4096),
                  "location.dat, line 1, field 1 (name): the text \"" + name + "\" has no closing quote on its line");
    }
}

// Both kinds of text are tried, quoted and unquoted, each 1,048,576 bytes with no end. The reader
// must give up at its limit of 65,536 bytes instead of gathering the whole line first.
TEST(RecordReader, KeepsMemorySmallOnALineWithNoEnd) {
    const std::string huge = "\"" + std::string(1 << 20, 'x');
    EXPECT_NE(failureReading(huge).find("longer than 65,536 bytes"), std::string::npos);
    EXPECT_NE(failureReading(std::string(1 << 20, 'y')).find("longer than 65,536 bytes"), std::string::npos);
}

TEST(RecordReader, TakesNulBytesAsText) {
    MemoryFileSystem files;
    // The length, 15, has to be given: built from the literal alone, the string would stop at the
    // NUL and hold only the quote and the A. The expected name needs its length of 3 for the same
    // reason.
    files.files["location.dat"] = std::string("\"A\0B\",\"C\",1,2\r\n", 15);
    RecordReader reader = openCityTable(files);
    CityRecord city;
    readCity(reader, city);
    EXPECT_EQ(city.name, std::string("A\0B", 3));
}

TEST(RecordReader, TheCopyCommandIsOneTheShellRuns) {
#ifdef _WIN32
    EXPECT_EQ(copyHereCommand("C:\\Program Files\\beamheading\\location.dat"),
              "copy \"C:\\Program Files\\beamheading\\location.dat\" .");
#else
    EXPECT_EQ(copyHereCommand("/usr/share/beamheading/location.dat"), "cp /usr/share/beamheading/location.dat .");
    // Quotes are added only where the shell needs them, here for the space and the apostrophe.
    // Nothing can be escaped inside single quotes, so the apostrophe is written by closing the
    // quotes, adding \' and opening them again.
    EXPECT_EQ(copyHereCommand("/home/jo/my data/it's.dat"), "cp '/home/jo/my data/it'\\''s.dat' .");
#endif
}

TEST(RecordReader, AMissingFileIsNamedWithWhatToDo) {
    MemoryFileSystem files;
    // Opening the table is enough to fail, before any record is read. The expected text calls
    // starterTablePath and copyHereCommand itself, because the path and the form of the command
    // depend on the platform.
    const std::string table = testing::failureOf([&] { openCityTable(files); });
    EXPECT_EQ(table,
              "the city table (location.dat) is not in the current folder.\n"
              "To begin with the starter table, copy it here:\n  " +
                  copyHereCommand(starterTablePath(files)) +
                  "\nor start your own at the beam menu:\n3 - Add Cities to Data Table");
    EXPECT_EQ(testing::failureOf([&] { loadStation(files); }),
              "the station file (station.dat) is not in the current folder:\n"
              "run beamheading and choose 9 at the main menu to enter your station");
}

// Messages use the spelling found on the disk, STATION.DAT, while a missing file is named in small
// letters.
TEST(LoadStation, ReadsTheEightFieldsOfTheFirstRecordAndNeedsAllOfThem) {
    MemoryFileSystem files;
    files.files["STATION.DAT"] = "\"W9XYZ\",\"Jo\",\"Bloggs\",\"1 Main St\",\"Springfield\",\"IL\",40.5,90\r\n";
    const StationRecord station = loadStation(files);
    EXPECT_EQ(station.callSign, "W9XYZ");
    EXPECT_EQ(station.stateCountry, "IL");
    EXPECT_EQ(station.latitude, 40.5f);
    EXPECT_EQ(station.longitude, 90.0f);

    // The same file system now holds a record of seven fields, and loadStation has to read it
    // anew. The missing longitude is an error and does not become zero, which would be a real
    // place.
    files.files["STATION.DAT"] = "\"W9XYZ\",\"Jo\",\"Bloggs\",\"1 Main St\",\"Springfield\",\"IL\",40.5\r\n";
    EXPECT_EQ(testing::failureOf([&] { loadStation(files); }),
              "STATION.DAT, line 1, field 8 (longitude): the file ends before this field");
}

}  // namespace
}  // namespace beamheading
