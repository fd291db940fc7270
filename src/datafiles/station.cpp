#include "station.h"

#include "data_file_names.h"
#include "entry_values.h"
#include "record_format.h"
#include "record_reader.h"
#include "record_writer.h"

namespace beamheading {

StationRecord loadStation(FileSystem& files) {
    RecordReader reader(files, STATION_FILE);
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
    RecordWriter writer(files, STATION_FILE, RecordWriter::Mode::WriteAnew);
    writer.writeRecord({station.callSign, station.firstName, station.lastName, station.mailingAddress,
                        station.city, station.stateCountry, station.latitude, station.longitude});
    writer.close();
}

float degreesFromMinutes(float degrees, float minutes) { return degrees + minutes / 60.0f; }

std::string askStorableText(Console& console, std::string_view prompt) {
    for (;;) {
        std::string text(trimBlanks(askText(console, prompt)));
        if (isStorableText(text)) return text;
        printLine(console, "A double quote (\") can't be stored in the data files; type it again without.");
    }
}

void enterStation(Console& console, FileSystem& files) {
    clearScreen(console);
    StationRecord station;
    station.callSign = askStorableText(console, "What is your call sign       : ");
    station.firstName = askStorableText(console, "What is your first name      : ");
    station.lastName = askStorableText(console, "What is your last name       : ");
    station.mailingAddress = askStorableText(console, "What is your mailing address : ");
    station.city = askStorableText(console, "What is your city            : ");
    station.stateCountry = askStorableText(console, "What is your state/country   : ");
    const auto [latitudeDegrees, latitudeMinutes] =
        askNumberPair(console, "What is your latitude in degrees, minutes  : ");
    const auto [longitudeDegrees, longitudeMinutes] =
        askNumberPair(console, "What is your longitude in degrees, minutes : ");
    clearScreen(console);
    printLine(console, "Thank you, wait one minute while I create your data file.");
    station.latitude = degreesFromMinutes(latitudeDegrees, latitudeMinutes);
    station.longitude = degreesFromMinutes(longitudeDegrees, longitudeMinutes);
    saveStation(files, station);
}

}  // namespace beamheading
