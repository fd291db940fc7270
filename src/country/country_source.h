#pragma once
// Where the country file comes from, and the rows of its entities for the
// reports that list places (the map's --dxcc, the turn's neighbours).
//
// The country file is, in this order: the one asked for (--cty); cty.dat in
// the current folder (its name in any letter case: operators fetch a fresh
// one every few weeks); Debian's, from the package hamradio-files; the copy
// the program ships.

#include <functional>
#include <string>

#include "beam/beam.h"
#include "country_file.h"
#include "datafiles/file_system.h"
#include "reports/kept_rows.h"

namespace beamheading {

inline constexpr const char* DEBIAN_COUNTRY_FILE = "/usr/share/hamradio-files/cty.dat";

/// Reads and parses the country file; `asked` is --cty's, empty to look for
/// one. With `verbose`, `note` is told which was read. Throws FatalError.
CountryFile loadCountryFile(FileSystem& files, const std::string& asked, bool verbose,
                            const std::function<void(const std::string&)>& note);

/// Every DXCC entity at its position, named by its primary prefix, the
/// entity's name as its state, with the beam from `station`.
KeptRows entityRows(const CountryFile& file, const GeoPosition& station);

}  // namespace beamheading
