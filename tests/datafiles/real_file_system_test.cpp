/*
 * Exercises RealFileSystem on real files in a scratch folder, since what is tested is what stays
 * on the disk after a save, an append or a failure. A test lays down files, passes the folder's
 * path as UTF-8, and acts on the file system directly or through saveStation, loadStation and
 * RecordWriter. It then compares the names and bytes left behind, or the message that failureOf
 * hands back. The lock test puts two RealFileSystem objects on one folder, so that one plays the
 * other program.
 */
#include "datafiles/real_file_system.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "datafiles/city_table.h"
#include "datafiles/record_writer.h"
#include "datafiles/station.h"
#include "failure_of.h"
#include "scratch_folder.h"
#include "stand_in_clock.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using testing::ScratchFolder;

TEST(RealFileSystem, WritesTheStationAnewAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    RealFileSystem files(folder.utf8Path());
    StationRecord station;
    station.callSign = "K1ABC";
    station.latitude = 40;
    station.longitude = 90;
    saveStation(files, station);
    // The first save had to create the file; this one has to replace it. The exact list of names
    // below would show a temporary file left by either.
    station.callSign = "K2DEF";
    saveStation(files, station);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Station.dat"}));
    EXPECT_EQ(folder.read("Station.dat"), "\"K2DEF\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
}

// The names on the disk are in capitals and must be kept: both the append and the save go to the
// file already there, and no second file in another spelling appears.
TEST(RealFileSystem, FindsDosSpellingsAndNeverReadsALeftoverTemporaryFile) {
    ScratchFolder folder;
    folder.write("STATION.DAT", "\"OLD\",\"\",\"\",\"\",\"\",\"\",1,2\r\n");
    folder.write("STATION.DAT.new", "\"HALF");  // as a kill during a write would leave it
    folder.write("LOCATION.DAT", "\"Lima\",\"Peru\",-12.05,77.03\r\n\x1A");
    RealFileSystem files(folder.utf8Path());
    EXPECT_EQ(loadStation(files).callSign, "OLD");

    // The table ends in a 1A end-of-file mark. Appending has to write over it, because a reader
    // stops at the mark and would never see Quito if it stayed in front.
    RecordWriter table(files.openForAppending("LOCATION.DAT"), "LOCATION.DAT");
    table.writeRecord({std::string_view("Quito"), std::string_view("Ecuador"), -0.22f, 78.5f});
    table.close();
    EXPECT_EQ(folder.read("LOCATION.DAT"), "\"Lima\",\"Peru\",-12.05,77.03\r\n\"Quito\",\"Ecuador\",-0.22,78.5\r\n");

    StationRecord station;
    station.callSign = "NEW";
    saveStation(files, station);
    // The leftover STATION.DAT.new is gone after the save, and the station was written under its
    // old spelling.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"LOCATION.DAT", "STATION.DAT"}));
    EXPECT_EQ(loadStation(files).callSign, "NEW");
}

TEST(RealFileSystem, ASaveRemovesTheTemporaryFilesThatKilledSavesLeft) {
    ScratchFolder folder;
    // The bare .new name is removed for the station file, though a map saved with -o leaves a file
    // named m.svg.new alone (see hostile_folder_test.cpp). Station.dat.newer only shares the
    // beginning of the name, so matching by prefix alone would delete a user's file.
    folder.write("Station.dat.new", "\"HALF");
    folder.write("Station.dat.new-99999999-456", "\"HALF");  // no process has that id
    folder.write("Station.dat.newer", "kept: not ours");
    RealFileSystem files(folder.utf8Path());
    saveStation(files, StationRecord{});
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Station.dat", "Station.dat.newer"}));
}

// A file made piece by piece (the map) that fails half way is not written:
// the old one stays, and no piece of the new one is left about.
TEST(RealFileSystem, AFileMadeAsItIsWrittenThatFailsHalfWayLeavesTheOldOne) {
    ScratchFolder folder;
    folder.write("map.svg", "<svg>old</svg>");
    RealFileSystem files(folder.utf8Path());
    // The error thrown by the callback must come through with its own text first, followed by what
    // became of the file. One piece was already written by then, so the failure falls in the
    // middle of the save.
    EXPECT_THAT(testing::failureOf([&] {
                    files.replaceWholeAsMade("map.svg", [](const ByteSink& write) {
                        write("<svg>");
                        throw FatalError("cannot draw");
                    });
                }),
                HasSubstr("cannot draw; map.svg was NOT written and is as it was"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"map.svg"});
    EXPECT_EQ(folder.read("map.svg"), "<svg>old</svg>");
    // The same object saves again after the failure, which shows that the failed attempt leaves
    // nothing behind that blocks the next one. The two pieces must join in the order they were
    // written.
    files.replaceWholeAsMade("map.svg", [](const ByteSink& write) {
        write("<svg>");
        write("new</svg>");
    });
    EXPECT_EQ(folder.read("map.svg"), "<svg>new</svg>");
}

// Reading and writing each make this check and word it differently: loading says "not a data
// file", replacing says "not a file".
TEST(RealFileSystem, RefusesAFolderWhereADataFileShouldBe) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "station.dat");
    RealFileSystem files(folder.utf8Path());
    EXPECT_EQ(testing::failureOf([&] { loadStation(files); }),
              "station.dat is a folder, not a data file: move it out of the folder and start again");
    EXPECT_THAT(testing::failureOf([&] { files.replaceWhole("station.dat", "x"); }),
                HasSubstr("station.dat is a folder, not a file"));
}

// Names in any script, in the folder's path and in the files' own.
TEST(RealFileSystem, ReadsAndWritesNamesInAnyScript) {
    ScratchFolder scratch;
    // The u8 literal gives the path its encoding explicitly, and utf8() turns it back into the
    // byte string that RealFileSystem takes. The plain literals further down count on this source
    // being compiled as UTF-8.
    const std::filesystem::path place = scratch.path() / std::filesystem::path(u8"Zürich Αθήνα 東京");
    std::filesystem::create_directories(place);
    RealFileSystem files(ScratchFolder::utf8(place));
    files.replaceWhole("Kraków.svg", "<svg/>");
    // No location.dat exists in this folder yet, so opening for appending has to create it.
    RecordWriter table(files.openForAppending("location.dat"), "location.dat");
    table.writeRecord({std::string_view("São Paulo"), std::string_view("Brasil"), -23.55f, 46.63f});
    table.close();
    EXPECT_EQ(files.kindOf("Kraków.svg"), EntryKind::File);
    EXPECT_EQ(readWhole(files, "Kraków.svg", 100), "<svg/>");
    EXPECT_THAT(files.listNames(), ::testing::IsSupersetOf({"Kraków.svg", "location.dat"}));
    RecordReader reader = openCityTable(files);
    CityRecord city;
    readCity(reader, city);
    EXPECT_EQ(city.name, "São Paulo");
}

// Another program's lock (here another handle's) is waited for by the
// clock, 5 seconds, then given up; nothing was changed.
TEST(RealFileSystem, ALockHeldByAnotherIsWaitedForThenGivenUp) {
    ScratchFolder folder;
    folder.write("location.dat", "\"Lima\",\"Peru\",-12.05,77.03\r\n");
    RealFileSystem holder(folder.utf8Path());
    // The handle has to stay alive to the end of the test, because the lock is held through it.
    const auto held = holder.openForAppending("location.dat");
    held->lock();
    testing::StandInClock clock;
    RealFileSystem files(folder.utf8Path(), clock);
    EXPECT_THAT(testing::failureOf([&] { files.openForAppending("location.dat")->lock(); }),
                HasSubstr("location.dat is held locked by another program (waited 5 seconds)"));
    // Opening for reading waits for the lock by itself, while a handle for appending waits when
    // lock() is called.
    EXPECT_THAT(testing::failureOf([&] { files.openForReading("location.dat"); }),
                HasSubstr("location.dat is held locked by another program (waited 5 seconds)"));
    EXPECT_GE(clock.seconds(), 5.0);
    held->unlock();
    // The same call that has just failed now succeeds, so it was the lock that stopped it and not
    // the state of the file.
    EXPECT_NE(files.openForReading("location.dat"), nullptr);
    EXPECT_EQ(folder.read("location.dat"), "\"Lima\",\"Peru\",-12.05,77.03\r\n");
}

}  // namespace
}  // namespace beamheading
