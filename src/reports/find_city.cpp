/*
 * Asks for the start of a city's name, then reads the whole city table once and shows the beam
 * from the station to each match as it is found. The heading of each match is passed into the next
 * computation, and the last one goes back to the caller.
 */
#include "reports.h"

#include "result_line.h"
#include "station.h"

namespace beamheading {

// Compares bytes, so case counts: "Bos" matches "Boston" but "bos" does not. An empty prefix
// matches every name.
bool matchesPrefix(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

void findCity(Console& console, FileSystem& files, float& previousHeading) {
    clearScreen(console);
    printLine(console, "This option will attempt to match a city to the information you");
    printLine(console, "supply.  If you are not sure how to spell a city's name, just enter");
    printLine(console, "the first few letters and the computer will show all names that ");
    printLine(console, "begin with those same letters.  Please capitalize the first letter ONLY!");
    printLine(console, "");
    printLine(console, "");
    printText(console, "City's name :");
    const std::string prefix = askText(console, "");
    clearScreen(console);
    const StationRecord station = loadStation(files);
    const BeamStation origin({station.latitude, station.longitude});
    RecordReader table = openCityTable(files);
    CityRecord city;
    while (!table.atEnd()) {
        readCity(table, city);
        // The record has already been read, so skipping it still moves the table on; a skipped
        // city leaves previousHeading as it was.
        if (!matchesPrefix(city.name, prefix)) continue;
        const BeamResult result = computeBeam(origin, {city.latitude, city.longitude}, previousHeading);
        previousHeading = result.headingDeg;
        writeResultLine(console, OutputTarget::Screen, " ", city, result);
    }
    table.close();
    printLine(console, "That is all the matches I was able to find, press enter to continue");
    waitForEnter(console);
}

}  // namespace beamheading
