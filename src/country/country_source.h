#pragma once
// Where the country file comes from.
//
// The country file is, in this order: the one asked for (--cty); cty.dat in
// the current folder (its name in any letter case: operators fetch a fresh
// one every few weeks); Debian's, from the package hamradio-files; the copy
// the program ships.

#include <functional>
#include <string>

#include "country_file.h"
#include "datafiles/file_system.h"

namespace beamheading {

inline constexpr const char* DEBIAN_COUNTRY_FILE = "/usr/share/hamradio-files/cty.dat";

/// Reads and parses the country file; `asked` is --cty's, empty to look for
/// one. With `verbose`, `note` is told which was read. Throws FatalError.
CountryFile loadCountryFile(FileSystem& files, const std::string& asked, bool verbose,
                            const std::function<void(const std::string&)>& note);

}  // namespace beamheading
