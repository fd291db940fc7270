#pragma once
// The beam menu's listings: the heading and distance listing for the whole
// city table, on the screen or the printer, and the city search by name
// prefix.
//
// Both read the station file afresh, then the city table from start to end
// through the listing loop (beam_listing.h), writing each city's line as it
// is worked out. They carry `previousHeading` through every city they work
// out (see beam.h).

#include "console/console.h"
#include "datafiles/file_system.h"

namespace beamheading {

/// Beam menu 1 and 2: one line per city. On the screen each line is led by
/// the city's running number ("   1 "); on the printer there is no lead, the
/// listing is one print job and the screen stays just cleared. Nothing else
/// is written: no title, no totals, no pause, no form feed.
void listBeams(Console& console, FileSystem& files, OutputTarget target, float& previousHeading);

/// Beam menu 4: asks for the first letters of a name and lists, on the
/// screen, every city whose name begins with exactly those characters.
void findCity(Console& console, FileSystem& files, float& previousHeading);

}  // namespace beamheading
