#pragma once
// The operator's station: its record, the station file and its dialogue.

#include <string>

#include "console.h"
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

/// Degrees and minutes to decimal degrees: the minutes are divided first and
/// then added, each with its own sign (-40 and 30 give -39.5; -40 and -30
/// give -40.5). Minutes of 60 or more are taken as they are. A sum too large
/// for single precision is infinite.
float degreesFromMinutes(float degrees, float minutes);

/// The station dialogue of main menu 9: asks every detail and writes the
/// station file anew.
void enterStation(Console& console, FileSystem& files);

}  // namespace beamheading
