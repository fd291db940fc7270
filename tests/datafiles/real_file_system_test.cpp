#include "datafiles/real_file_system.h"

#include <sys/stat.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "datafiles/city_table.h"
#include "datafiles/record_writer.h"
#include "datafiles/station.h"
#include "failure_of.h"
#include "scratch_folder.h"
#include "text/fatal_error.h"

namespace beamheading {
namespace {

using testing::ScratchFolder;

TEST(RealFileSystem, WritesTheStationAnewAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    RealFileSystem files(folder.path());
    StationRecord station;
    station.callSign = "K1ABC";
    station.latitude = 40;
    station.longitude = 90;
    saveStation(files, station);
    station.callSign = "K2DEF";
    saveStation(files, station);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Station.dat"}));
    EXPECT_EQ(folder.read("Station.dat"), "\"K2DEF\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
}

TEST(RealFileSystem, FindsDosSpellingsAndNeverReadsALeftoverTemporaryFile) {
    ScratchFolder folder;
    folder.write("STATION.DAT", "\"OLD\",\"\",\"\",\"\",\"\",\"\",1,2\r\n");
    folder.write("STATION.DAT.new", "\"HALF");  // as a kill during a write would leave it
    folder.write("LOCATION.DAT", "\"Lima\",\"Peru\",-12.05,77.03\r\n\x1A");
    RealFileSystem files(folder.path());
    EXPECT_EQ(loadStation(files).callSign, "OLD");

    RecordWriter table(files.openForAppending("LOCATION.DAT"), "LOCATION.DAT");
    table.writeRecord({std::string_view("Quito"), std::string_view("Ecuador"), -0.22f, 78.5f});
    table.close();
    EXPECT_EQ(folder.read("LOCATION.DAT"), "\"Lima\",\"Peru\",-12.05,77.03\r\n\"Quito\",\"Ecuador\",-0.22,78.5\r\n");

    StationRecord station;
    station.callSign = "NEW";
    saveStation(files, station);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"LOCATION.DAT", "STATION.DAT"}));
    EXPECT_EQ(loadStation(files).callSign, "NEW");
}

TEST(RealFileSystem, ASaveKeepsTheFilesModeAndItsSymbolicLink) {
    ScratchFolder folder;
    namespace fs = std::filesystem;
    folder.write("Station.dat", "\"OLD\",\"\",\"\",\"\",\"\",\"\",1,2\r\n");
    fs::permissions(folder.path() / "Station.dat", fs::perms::owner_read | fs::perms::owner_write);
    RealFileSystem files(folder.path());
    StationRecord station;
    station.callSign = "PRIVATE";
    saveStation(files, station);
    EXPECT_EQ(fs::status(folder.path() / "Station.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // station.dat a link to a file elsewhere: that file gets the new record, the link stays.
    fs::create_directories(folder.path() / "real");
    fs::remove(folder.path() / "Station.dat");
    folder.write("real/station-file", "\"OLD\",\"\",\"\",\"\",\"\",\"\",1,2\r\n");
    fs::create_symlink("real/station-file", folder.path() / "station.dat");
    station.callSign = "LINKED";
    saveStation(files, station);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "station.dat"));
    EXPECT_EQ(folder.read("real/station-file"), "\"LINKED\",\"\",\"\",\"\",\"\",\"\",0,0\r\n");
    EXPECT_EQ(loadStation(files).callSign, "LINKED");
    EXPECT_EQ(fs::directory_iterator(folder.path() / "real")->path().filename(), "station-file");
}

TEST(RealFileSystem, ASaveRemovesTheTemporaryFilesThatKilledSavesLeft) {
    ScratchFolder folder;
    folder.write("Station.dat.new", "\"HALF");
    folder.write("Station.dat.new-99999999-456", "\"HALF");  // no process has that id
    folder.write("Station.dat.newer", "kept: not ours");
    RealFileSystem files(folder.path());
    saveStation(files, StationRecord{});
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Station.dat", "Station.dat.newer"}));
}

TEST(RealFileSystem, RefusesADataFileThatIsNotARegularFile) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder.path() / "location.dat").c_str(), 0600), 0);
    std::filesystem::create_directories(folder.path() / "station.dat");
    RealFileSystem files(folder.path());
    using testing::failureOf;
    EXPECT_EQ(failureOf([&] { openCityTable(files); }),
              "location.dat is a FIFO (named pipe), not a data file: move it out of the folder and start again");
    EXPECT_EQ(failureOf([&] { files.openForAppending("location.dat"); }),
              "location.dat is a FIFO (named pipe), not a data file: move it out of the folder and start again");
    EXPECT_EQ(failureOf([&] { loadStation(files); }),
              "station.dat is a folder, not a data file: move it out of the folder and start again");
}

}  // namespace
}  // namespace beamheading
