/*
 * Asks the operator for the station's details and stores them as one record. Texts come through
 * askStorableText and coordinates through askDegreesAndMinutes, each of which repeats its question
 * until the answer can be stored, so enterStation itself needs no checks.
 */
#include "station_dialogue.h"

#include <cmath>

#include "datafiles/station.h"
#include "storable_text.h"

namespace beamheading {

namespace {

// Degrees and minutes, asked again until their sum is a number the station
// file can hold.
float askDegreesAndMinutes(Console& console, std::string_view prompt) {
    for (;;) {
        const auto [degrees, minutes] = askNumberPair(console, prompt);
        const float value = degreesFromMinutes(degrees, minutes);
        // Two numbers that are finite by themselves can still overflow a float once combined; the
        // infinity this gives is refused here and the question comes again.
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
    // Saving waits until the last answer is in: a dialogue broken off earlier never reaches this
    // call.
    saveStation(files, station);
}

}  // namespace beamheading
