// What the data folder does with what only POSIX has: modes, symbolic
// links, FIFOs.

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "datafiles/city_table.h"
#include "datafiles/real_file_system.h"
#include "datafiles/station.h"
#include "failure_of.h"
#include "scratch_folder.h"

namespace beamheading {
namespace {

using testing::ScratchFolder;

TEST(RealFileSystem, ASaveKeepsTheFilesModeAndItsSymbolicLink) {
    ScratchFolder folder;
    namespace fs = std::filesystem;
    folder.write("Station.dat", "\"OLD\",\"\",\"\",\"\",\"\",\"\",1,2\r\n");
    // Owner-only, so a save that put a new file with ordinary default permissions in its place
    // would show up as a wider mode.
    fs::permissions(folder.path() / "Station.dat", fs::perms::owner_read | fs::perms::owner_write);
    RealFileSystem files(folder.path());
    StationRecord station;
    station.callSign = "PRIVATE";
    saveStation(files, station);
    // Compared with the whole permission mask, so a bit added for the group or others fails as
    // well as one lost.
    EXPECT_EQ(fs::status(folder.path() / "Station.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // station.dat a link to a file elsewhere: that file gets the new record, the link stays.
    fs::create_directories(folder.path() / "real");
    // The plain file goes first, so that the link made below is the only station file in the
    // folder.
    fs::remove(folder.path() / "Station.dat");
    folder.write("real/station-file", "\"OLD\",\"\",\"\",\"\",\"\",\"\",1,2\r\n");
    // A relative target is resolved from the folder that holds the link, not from the test's
    // working directory.
    fs::create_symlink("real/station-file", folder.path() / "station.dat");
    station.callSign = "LINKED";
    saveStation(files, station);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "station.dat"));
    // Only the call sign was set, so the other texts are empty and both coordinates are 0.
    EXPECT_EQ(folder.read("real/station-file"), "\"LINKED\",\"\",\"\",\"\",\"\",\"\",0,0\r\n");
    EXPECT_EQ(loadStation(files).callSign, "LINKED");
    EXPECT_EQ(fs::directory_iterator(folder.path() / "real")->path().filename(), "station-file");
}

// Opening a FIFO normally blocks until something opens the other end, so it has to be refused
// rather than waited on. Reading the table and appending to it are separate ways in, and both must
// give the same message.
TEST(RealFileSystem, RefusesAFifo) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder.path() / "location.dat").c_str(), 0600), 0);
    RealFileSystem files(folder.path());
    using testing::failureOf;
    EXPECT_EQ(failureOf([&] { openCityTable(files); }),
              "location.dat is a FIFO (named pipe), not a data file: move it out of the folder and start again");
    EXPECT_EQ(failureOf([&] { files.openForAppending("location.dat"); }),
              "location.dat is a FIFO (named pipe), not a data file: move it out of the folder and start again");
}

}  // namespace
}  // namespace beamheading
