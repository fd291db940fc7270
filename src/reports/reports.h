#pragma once
// The reports: the heading and distance listing for the whole city table,
// on the screen or the printer, and the city search by name prefix.
//
// Both read the station file afresh, then the city table from start to end,
// one record at a time (memory does not grow with the table): read a city,
// work out its beam, write its line. They carry `previousHeading` through
// every city they work out (see beam.h).
//
// What this library offers:
// - listBeams, findCity and matchesPrefix (here)
// - writeResultLine (result_line.h)
// - formatMaskedNumber and the three masks (masked_number.h)

#include <string_view>

#include "console.h"
#include "file_system.h"

namespace beamheading {

/// Beam menu 1 and 2: one line per city. On the screen each line is led by
/// the city's running number ("   1 "); on the printer there is no lead, the
/// listing is one print job and the screen stays just cleared. Nothing else
/// is written: no title, no totals, no pause, no form feed.
void listBeams(Console& console, FileSystem& files, OutputTarget target, float& previousHeading);

/// Beam menu 4: asks for the first letters of a name and lists, on the
/// screen, every city whose name begins with exactly those characters.
void findCity(Console& console, FileSystem& files, float& previousHeading);

/// True when the name begins with exactly `prefix` (case-sensitive, no
/// trimming). An empty prefix matches every name.
bool matchesPrefix(std::string_view name, std::string_view prefix);

}  // namespace beamheading
