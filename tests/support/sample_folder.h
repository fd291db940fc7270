#pragma once
// A small data folder for the report tests: a station at 40 N, 90 W
// (Springfield) and six cities, two of them differing from others only in
// letter case.

#include <string>

#include "memory_file_system.h"

namespace beamheading::testing {

inline const std::string SAMPLE_STATION = "\"W9XYZ\",\"Jo\",\"Bloggs\",\"1 Main St\",\"Springfield\",\"IL\",40,90\r\n";
inline const std::string SAMPLE_TABLE =
    "\"London\",\"England\",51.5,0.12\r\n"
    "\"New York\",\"NY\",40.7,74\r\n"
    "\"Sao Paulo\",\"Brazil\",-23.55,46.63\r\n"
    "\"SAN JOSE\",\"CA\",37.34,121.89\r\n"
    "\"santa fe\",\"NM\",35.69,105.94\r\n"
    "\"Salem\",\"OR\",44.94,123.04\r\n";

/// The sample station with `table` as the city table.
inline MemoryFileSystem folderWith(const std::string& table) {
    MemoryFileSystem files;
    files.files["station.dat"] = SAMPLE_STATION;
    files.files["location.dat"] = table;
    return files;
}

}  // namespace beamheading::testing
