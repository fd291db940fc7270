#pragma once
// The city table and its record.

#include <string>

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

}  // namespace beamheading
