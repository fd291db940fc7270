#include <gtest/gtest.h>

#include "city_table.h"
#include "real_file_system.h"
#include "record_writer.h"
#include "scratch_folder.h"
#include "station.h"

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

}  // namespace
}  // namespace beamheading
