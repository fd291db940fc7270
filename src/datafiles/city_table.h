#pragma once
// The city table: its record and the city entry dialogue.

#include <string>

#include "console.h"
#include "file_system.h"
#include "record_reader.h"

namespace beamheading {

struct CityRecord {
    std::string name;          // as typed; letter case matters for the search
    std::string stateCountry;  // state, province or country
    float latitude = 0;        // decimal degrees, north positive
    float longitude = 0;       // decimal degrees, west positive
};

/// Opens the city table for reading; it must exist.
RecordReader openCityTable(FileSystem& files);
/// Reads the next city (two texts, two numbers) into `city`, reusing its
/// storage. Ask reader.atEnd() first.
void readCity(RecordReader& reader, CityRecord& city);

/// True for the five words that end the city dialogue, exactly as written:
/// "END", "end", "End", "eND", "ENd".
bool isQuitWord(std::string_view name);

/// The city dialogue of beam menu 3: the table is opened for appending for
/// the whole dialogue, and each city the operator confirms is on the disk
/// before the next screen.
void addCities(Console& console, FileSystem& files);

}  // namespace beamheading
