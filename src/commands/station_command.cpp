#include "station_command.h"

#include <charconv>
#include <cmath>

#include "base/plain_numbers.h"
#include "beam/locator.h"
#include "datafiles/station.h"
#include "places/typed_position.h"
#include "reports/result_line.h"

namespace beamheading {

namespace {

// Rounds to whole minutes before splitting, so that 60' can't appear: 33.999 becomes 2040 minutes,
// shown as 34°00', not 33°60'.
std::string part(double value, int degreesWidth, char positive, char negative) {
    long minutes = std::lround(std::fabs(value) * 60);
    const long degrees = minutes / 60;
    minutes %= 60;
    std::string text = std::to_string(degrees);
    text.insert(0, static_cast<std::size_t>(std::max(0, degreesWidth - static_cast<int>(text.size()))), ' ');
    // The negative letter needs something left after rounding: -0.004 rounds to 0 minutes and
    // takes the positive letter.
    return text + "\u00b0" + (minutes < 10 ? "0" : "") + std::to_string(minutes) + "' " +
           (value < 0 && degrees + minutes > 0 ? negative : positive);
}

void showStation(Console& console, const StationRecord& station) {
    printText(console, OutputTarget::Screen, "Station ");
    printFileText(console, OutputTarget::Screen, station.callSign);
    // Separators go in only between fields that are filled, so a record with nothing but a city
    // prints ": " and the city, with no stray comma.
    std::string who = station.firstName;
    if (!station.lastName.empty()) who += (who.empty() ? "" : " ") + station.lastName;
    for (const std::string* field : {&station.mailingAddress, &station.city, &station.stateCountry}) {
        if (!field->empty()) who += (who.empty() ? "" : ", ") + *field;
    }
    if (!who.empty()) {
        printText(console, OutputTarget::Screen, ": ");
        printFileText(console, OutputTarget::Screen, who);
    }
    endLine(console);
    printLine(console, "at " + degreesAndMinutesText(station.latitude, station.longitude) + ", grid " +
                           locatorOf({station.latitude, station.longitude}));
}

// The file keeps seven significant digits of a single-precision number:
// the typed position's own digits, correctly rounded (0:5.8N is 0.09666667),
// not those of the float nearest the unrounded value.
float storedDegrees(double degrees) {
    float stored = 0;
    const std::string digits = significantText(degrees, 7);
    std::from_chars(digits.data(), digits.data() + digits.size(), stored);
    return stored;
}

}  // namespace

std::string degreesAndMinutesText(double latitude, double westLongitude) {
    return part(latitude, 0, 'N', 'S') + ", " + part(westLongitude, 0, 'W', 'E');
}

void runStationCommand(const CommandDevices& devices, const CommandLine& line) {
    if (line.stationCall.empty() && !line.stationName && !line.stationStreet && !line.stationCity &&
        !line.stationState) {
        showStation(devices.console, loadStation(devices.files));
        flushConsole(devices.console);
        return;
    }
    // A call and a position make a whole new record of what is given, as
    // the station dialogue does; the texts alone change the present one.
    StationRecord station;
    if (line.stationPosition) {
        station.callSign = line.stationCall;
        // Degrees and minutes go in as the station's dialogue adds them, so
        // that the two ways write the same bytes; a form it can't take
        // (decimal degrees, a locator), its own digits.
        const PositionText typed = readPosition(line.stationPosition->text);
        if (typed.minutesTyped) {
            const auto& [latitude, longitude] = *typed.minutesTyped;
            station.latitude =
                degreesFromMinutes(static_cast<float>(latitude.degrees), static_cast<float>(latitude.minutes));
            station.longitude =
                degreesFromMinutes(static_cast<float>(longitude.degrees), static_cast<float>(longitude.minutes));
        } else {
            station.latitude = storedDegrees(line.stationPosition->position.latitude);
            station.longitude = storedDegrees(line.stationPosition->position.longitude);
        }
    } else {
        station = loadStation(devices.files);
    }
    if (line.stationName) {
        const std::size_t blank = line.stationName->rfind(' ');
        station.firstName = blank == std::string::npos ? *line.stationName : line.stationName->substr(0, blank);
        station.lastName = blank == std::string::npos ? "" : line.stationName->substr(blank + 1);
    }
    if (line.stationStreet) station.mailingAddress = *line.stationStreet;
    if (line.stationCity) station.city = *line.stationCity;
    if (line.stationState) station.stateCountry = *line.stationState;
    saveStation(devices.files, station);
    printLine(devices.console, "Stored in the station file:");
    showStation(devices.console, loadStation(devices.files));
    flushConsole(devices.console);
}

}  // namespace beamheading
