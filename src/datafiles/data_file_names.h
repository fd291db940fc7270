#pragma once
// The two data files and which spelling of their names is used.
//
// Names are matched without regard to letter case, so that "station.dat",
// "Station.dat" and "STATION.DAT" from a DOS disk are one file. When a
// spelling exists, reading and writing both use it; when several exist in
// the folder, the one that sorts first byte by byte ("STATION.DAT" before
// "Station.dat" before "station.dat") is used, for reading and writing
// alike. A new file is created as "Station.dat" or "Location.dat".

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "file_system.h"

namespace beamheading {

struct DataFileName {
    std::string_view readName;     // how the program asks for it: "station.dat"
    std::string_view newName;      // how it is created: "Station.dat"
    std::string_view description;  // for messages: "the station file"
};

inline constexpr DataFileName STATION_FILE{"station.dat", "Station.dat", "the station file"};
inline constexpr DataFileName CITY_TABLE{"location.dat", "Location.dat", "the city table"};

/// The existing spelling of the file, if any.
std::optional<std::string> findSpelling(FileSystem& files, const DataFileName& file);
/// The existing spelling, or the name a new file is created under.
std::string spellingForWriting(FileSystem& files, const DataFileName& file);

/// A data file opened for reading, with the spelling it was found under.
struct OpenedDataFile {
    std::unique_ptr<ReadableFile> file;
    std::string name;
};

/// Opens the data file for reading; a missing one throws FatalError, which
/// says which file and what to do.
OpenedDataFile openDataFile(FileSystem& files, const DataFileName& file);

/// What to say when the file is missing: which, and what to do (enter the
/// station; copy the starter table, from `starterTable`, or start a table).
std::string missingFileMessage(const DataFileName& file, std::string_view starterTable);

/// Where the starter table is: installed, or else in the source tree the
/// program was built from (shipped_data.h).
std::string starterTablePath(FileSystem& files);

}  // namespace beamheading
