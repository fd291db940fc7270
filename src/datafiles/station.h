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

/// Degrees and minutes to the station file's decimal degrees, as its
/// dialogue adds them, in single precision: the minutes are divided first
/// and then added, each with its own sign (-40 and 30 give -39.5; -40 and
/// -30 give -40.5). Minutes of 60 or more are taken as they are. A sum too
/// large for single precision is infinite.
float degreesFromMinutes(float degrees, float minutes);

/// Reads the first record of the station file (six texts, two numbers).
/// A missing file, or fewer than eight fields, throws FatalError.
StationRecord loadStation(FileSystem& files);

/// Replaces the station file with this one record, in one step (see
/// FileSystem::replaceWhole).
void saveStation(FileSystem& files, const StationRecord& station);

}  // namespace beamheading
