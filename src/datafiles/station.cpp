#include "station.h"

#include <cmath>

#include "data_file_names.h"
#include "record_format.h"
#include "record_reader.h"
#include "storable_text.h"

namespace beamheading {

StationRecord loadStation(FileSystem& files) {
    OpenedDataFile opened = openDataFile(files, STATION_FILE);
    RecordReader reader(std::move(opened.file), opened.name);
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

void saveStation(FileSystem& files, const StationRecord& station) {
    const std::string line = formatRecordLine({station.callSign, station.firstName, station.lastName,
                                               station.mailingAddress, station.city, station.stateCountry,
                                               station.latitude, station.longitude});
    files.replaceWhole(spellingForWriting(files, STATION_FILE), line);
}

float degreesFromMinutes(float degrees, float minutes) { return degrees + minutes / 60.0f; }

namespace {

// Degrees and minutes, asked again until their sum is a number the station
// file can hold.
float askDegreesAndMinutes(Console& console, std::string_view prompt) {
    for (;;) {
        const auto [degrees, minutes] = askNumberPair(console, prompt);
        const float value = degreesFromMinutes(degrees, minutes);
        if (std::isfinite(value)) return value;
        printLine(console, "Those degrees and minutes are too large to add up; type them again.");
    }
}

}  // namespace

void enterStation(Console& console, FileSystem& files) {
    clearScreen(console);
    StationRecord station;
    station.callSign = askStorableText(console, "What is your call sign       : ");
    station.firstName = askStorableText(console, "What is your first name      : ");
    station.lastName = askStorableText(console, "What is your last name       : ");
    station.mailingAddress = askStorableText(console, "What is your mailing address : ");
    station.city = askStorableText(console, "What is your city            : ");
    station.stateCountry = askStorableText(console, "What is your state/country   : ");
    station.latitude = askDegreesAndMinutes(console, "What is your latitude in degrees, minutes  : ");
    station.longitude = askDegreesAndMinutes(console, "What is your longitude in degrees, minutes : ");
    clearScreen(console);
    printLine(console, "Thank you, wait one minute while I create your data file.");
    saveStation(files, station);
}

}  // namespace beamheading
