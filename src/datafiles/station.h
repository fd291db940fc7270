#pragma once
// The operator's station: its record and the station file.

#include <string>

#include "file_system.h"

namespace beamheading {

struct StationRecord {
    std::string callSign;
    std::string firstName;
    std::string lastName;
    std::string mailingAddress;
    std::string city;
    std::string stateCountry;
    float latitude = 0;   // decimal degrees, north positive
    float longitude = 0;  // decimal degrees, west positive
};

/// Reads the first record of the station file (six texts, two numbers).
/// A missing file, or fewer than eight fields, throws FatalError.
StationRecord loadStation(FileSystem& files);

/// Replaces the station file with this one record, in one step (see
/// FileSystem::replaceWhole).
void saveStation(FileSystem& files, const StationRecord& station);

}  // namespace beamheading
