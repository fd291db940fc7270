#pragma once
// The city dialogue of beam menu 3.

#include <string_view>

#include "console/console.h"
#include "datafiles/file_system.h"

namespace beamheading {

/// True for the five words that end the city dialogue, exactly as written:
/// "END", "end", "End", "eND", "ENd".
bool isQuitWord(std::string_view name);

/// The table is opened for appending for the whole dialogue, and each city
/// the operator confirms is on the disk before the next screen.
void addCities(Console& console, FileSystem& files);

}  // namespace beamheading
