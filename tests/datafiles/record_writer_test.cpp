/*
 * Pins down, byte for byte, what adding a city to the table and saving the station leave on disk,
 * using an in-memory file system. Tests seed its map of names to contents, sometimes arm a
 * failure, run the write and compare the map afterwards. Appending must extend the file the reader
 * will open, while saving the station replaces its one record. After a failure, the old bytes must
 * still be there.
 */
#include "datafiles/record_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "datafiles/city_table.h"
#include "datafiles/data_file_names.h"
#include "datafiles/station.h"
#include "failure_of.h"
#include "memory_file_system.h"

namespace beamheading {
namespace {

using testing::MemoryFileSystem;

// Two quoted texts, then latitude and longitude with west positive, ended by CR LF. The tests
// compare whole files, so these exact bytes matter.
const std::string LIMA = "\"Lima\",\"Peru\",-12.05,77.03\r\n";
const std::string QUITO = "\"Quito\",\"Ecuador\",-0.22,78.5\r\n";

// The spelling is settled first and the same name goes to both the open and the writer. Exceptions
// pass through to the caller, which the failure tests rely on.
void appendQuito(MemoryFileSystem& files) {
    const std::string name = spellingForWriting(files, CITY_TABLE);
    RecordWriter table(files.openForAppending(name), name);
    table.writeRecord({std::string_view("Quito"), std::string_view("Ecuador"), -0.22f, 78.5f});
    table.close();
}

// Reads back through the program's own reader, so it shows which cities are visible, not merely
// which bytes are present.
std::vector<std::string> namesIn(MemoryFileSystem& files) {
    std::vector<std::string> names;
    RecordReader reader = openCityTable(files);
    CityRecord city;
    while (!reader.atEnd()) {
        readCity(reader, city);
        names.push_back(city.name);
    }
    return names;
}

TEST(Append, CreatesAMissingTableUnderItsNewName) {
    MemoryFileSystem files;
    appendQuito(files);
    // Comparing the whole map also catches a stray second file.
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"Location.dat", QUITO}}));
    EXPECT_EQ(files.locks, 1);
    EXPECT_FALSE(files.locked);
}

TEST(Append, AddsToTablesFromElsewhereWithoutGluingOrHidingTheNewCity) {
    // Only what stands in the way of a new record changes: a missing line end is supplied and a
    // closing 0x1A mark goes. A bare LF already ends the line, so it stays LF while Quito's line
    // gets CR LF.
    const struct {
        const char* what;
        std::string name, before, after;
    } cases[] = {
        {"capitals from a DOS disk", "LOCATION.DAT", LIMA, LIMA + QUITO},
        {"no final line end", "location.dat", "\"Lima\",\"Peru\",-12.05,77.03", LIMA + QUITO},
        {"a final LF only", "location.dat", "\"Lima\",\"Peru\",-12.05,77.03\n",
         "\"Lima\",\"Peru\",-12.05,77.03\n" + QUITO},
        {"a DOS end-of-file mark", "Location.dat", LIMA + "\x1A", LIMA + QUITO},
        {"a mark right after the last field", "Location.dat", "\"Lima\",\"Peru\",-12.05,77.03\x1A", LIMA + QUITO},
        {"an empty table", "Location.dat", "", QUITO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem files;
        files.files[c.name] = c.before;
        appendQuito(files);
        EXPECT_EQ(files.files, (std::map<std::string, std::string>{{c.name, c.after}}));
        // The empty table is left out because it would list Quito alone.
        if (!c.before.empty()) {
            EXPECT_EQ(namesIn(files), (std::vector<std::string>{"Lima", "Quito"}));
        }
    }
}

TEST(Append, WithSeveralSpellingsUsesTheOneThatSortsFirstForReadingAndWriting) {
    MemoryFileSystem files;
    files.files["location.dat"] = LIMA;
    files.files["Location.dat"] = LIMA;
    files.files["LOCATION.DAT"] = LIMA;
    // Capitals sort before small letters in byte order, so LOCATION.DAT comes first. The three
    // files start out equal, so only the appended line tells which was chosen, and reading back
    // both names shows that the reader chose the same one.
    appendQuito(files);
    EXPECT_EQ(files.files["LOCATION.DAT"], LIMA + QUITO);
    EXPECT_EQ(files.files["Location.dat"], LIMA);
    EXPECT_EQ(files.files["location.dat"], LIMA);
    EXPECT_EQ(namesIn(files), (std::vector<std::string>{"Lima", "Quito"}));
}

// A city added after the mark would be hidden from the reader, and the text behind the mark is not
// the writer's to drop, so the append throws and changes nothing.
TEST(Append, RefusesToHideCitiesBehindAMarkWithTextAfterIt) {
    MemoryFileSystem files;
    const std::string table = LIMA + "\x1A" + "garbage";
    files.files["Location.dat"] = table;
    EXPECT_THROW(appendQuito(files), FatalError);
    EXPECT_EQ(files.files["Location.dat"], table);
}

TEST(Append, AFailedWriteLeavesTheTableByteForByteAsItWas) {
    // Covers an append that fails outright and one that fails part way; neither may leave a piece
    // of the line end or the city behind.
    for (const bool partial : {false, true}) {
        MemoryFileSystem files;
        files.files["Location.dat"] = "\"Lima\",\"Peru\",-12.05,77.03";  // the line end is added with the city
        if (partial) {
            files.partialNextAppend = 9;
        } else {
            files.failNextAppend = true;
        }
        EXPECT_THAT(testing::failureOf([&] { appendQuito(files); }),
                    ::testing::HasSubstr("the city was NOT stored, Location.dat is as it was"));
        EXPECT_EQ(files.files["Location.dat"], "\"Lima\",\"Peru\",-12.05,77.03");
    }
    MemoryFileSystem files;
    files.files["Location.dat"] = LIMA;
    // Here the failure comes at the sync instead of the append, yet the table must return to its
    // old bytes and the lock must be released despite the exception.
    files.failNextSync = true;
    EXPECT_THROW(appendQuito(files), FatalError);
    EXPECT_EQ(files.files["Location.dat"], LIMA);
    EXPECT_FALSE(files.locked);
}

// The mark comes off with the first city; when that city can't be written,
// the mark goes back, and the message is true either way.
TEST(Append, AFailedFirstWritePutsTheDosMarkBack) {
    MemoryFileSystem files;
    files.files["Location.dat"] = LIMA + "\x1A";
    files.failNextAppend = true;
    EXPECT_THAT(testing::failureOf([&] { appendQuito(files); }), ::testing::HasSubstr("Location.dat is as it was"));
    EXPECT_EQ(files.files["Location.dat"], LIMA + "\x1A");
}

const std::string OLD_STATION = "\"OLD\",\"a\",\"b\",\"c\",\"d\",\"e\",1,2\r\n";

// The texts not set here come out as empty quoted fields in the saved record.
StationRecord newStation() {
    StationRecord station;
    station.callSign = "NEW";
    station.latitude = 40.5f;
    station.longitude = -39.5f;
    return station;
}

TEST(SaveStation, ReplacesTheRecordUnderTheOldSpelling) {
    MemoryFileSystem files;
    files.files["STATION.DAT"] = OLD_STATION;
    saveStation(files, newStation());
    EXPECT_EQ(files.files,
              (std::map<std::string, std::string>{{"STATION.DAT", "\"NEW\",\"\",\"\",\"\",\"\",\"\",40.5,-39.5\r\n"}}));
    EXPECT_EQ(loadStation(files).callSign, "NEW");

    MemoryFileSystem empty;
    saveStation(empty, newStation());
    EXPECT_EQ(empty.files.count("Station.dat"), 1u);
}

TEST(SaveStation, AFailureLeavesTheOldStationFileWholeAndSaysSo) {
    MemoryFileSystem files;
    files.files["Station.dat"] = OLD_STATION;
    files.failNextReplace = true;
    EXPECT_THAT(testing::failureOf([&] { saveStation(files, newStation()); }),
                ::testing::HasSubstr("Station.dat was NOT written and is as it was"));
    // The whole map is compared, so a leftover temporary file would fail this too.
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"Station.dat", OLD_STATION}}));
}

}  // namespace
}  // namespace beamheading
