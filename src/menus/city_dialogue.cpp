/*
 * Runs the loop in which the operator types in cities, one screen for each, and appends the
 * confirmed ones to the city table. The table is opened before the first question and closed after
 * the quit word.
 */
#include "city_dialogue.h"

#include <array>

#include "datafiles/city_table.h"
#include "datafiles/data_file_names.h"
#include "datafiles/record_writer.h"
#include "storable_text.h"

namespace beamheading {

bool isQuitWord(std::string_view name) {
    // The comparison is exact: another mix such as "EnD" is taken as a city's name.
    static constexpr std::array<std::string_view, 5> quitWords{"END", "end", "End", "eND", "ENd"};
    for (const std::string_view word : quitWords) {
        if (name == word) return true;
    }
    return false;
}

void addCities(Console& console, FileSystem& files) {
    const std::string name = spellingForWriting(files, CITY_TABLE);
    RecordWriter table(files.openForAppending(name), name);
    for (;;) {
        clearScreen(console);
        printLine(console, "North latitudes are positive - South latitudes are negative");
        printLine(console, "West longitudes are positive - East longitudes are negative");
        printLine(console, "Enter 'END' for city name to quit");
        printLine(console, "");
        printLine(console, "");
        CityRecord city;
        city.name = askStorableText(console, "City                   : ");
        // Tested before the other questions, so quitting leaves no half-filled record behind.
        if (isQuitWord(city.name)) break;
        city.stateCountry = askStorableText(console, "State/Province/Country : ");
        city.latitude = askNumber(console, "Latitude degrees       : ");
        city.longitude = askNumber(console, "Longitude degrees      : ");
        printLine(console, "");
        printText(console, "Enter 0 to store, 1 to re-enter data");
        // Only 0 stores. After another number the record is dropped, and the next turn starts
        // again from the name with an empty one.
        if (askNumber(console, "") == 0.0f) {
            table.writeRecord({city.name, city.stateCountry, city.latitude, city.longitude});
        }
    }
    table.close();
}

}  // namespace beamheading
