/*
 * Loads and saves the station as one record of eight fields. Both ways go through the same order,
 * six texts and then latitude and longitude, and nothing in the file names a field, so a change to
 * one function needs the same change in the other.
 */
#include "station.h"

#include "base/fatal_error.h"
#include "data_file_names.h"
#include "record_format.h"
#include "record_reader.h"

namespace beamheading {

StationRecord loadStation(FileSystem& files) {
    OpenedDataFile opened = openDataFile(files, STATION_FILE);
    RecordReader reader(std::move(opened.file), opened.name);
    // Asked before the first field, so that an empty or blank file sends the operator to the menu
    // instead of failing on a missing call sign.
    if (reader.atEnd()) throw FatalError(reader.fileName() + " is empty: enter the station first (main menu 9)");
    StationRecord station;
    reader.readText(station.callSign, "call sign");
    reader.readText(station.firstName, "first name");
    reader.readText(station.lastName, "last name");
    reader.readText(station.mailingAddress, "mailing address");
    reader.readText(station.city, "city");
    reader.readText(station.stateCountry, "state/country");
    station.latitude = reader.readNumber("latitude");
    station.longitude = reader.readNumber("longitude");
    reader.close();
    return station;
}

float degreesFromMinutes(float degrees, float minutes) { return degrees + minutes / 60.0f; }

void saveStation(FileSystem& files, const StationRecord& station) {
    // The line is complete before the file is touched: if formatting throws, the old station file
    // stays.
    const std::string line =
        formatRecordLine({station.callSign, station.firstName, station.lastName, station.mailingAddress, station.city,
                          station.stateCountry, station.latitude, station.longitude});
    files.replaceWhole(spellingForWriting(files, STATION_FILE), line);
}

}  // namespace beamheading
