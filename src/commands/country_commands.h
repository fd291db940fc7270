#pragma once
// call and dxcc, and the map's --dxcc: the country file's entities and the
// beams to them.
//
// The country file is, in this order: --cty's; cty.dat in the current
// folder (its name in any letter case: operators fetch a fresh one every
// few weeks); Debian's, from the package hamradio-files; the copy the
// program ships.

#include "commands.h"
#include "country/country_file.h"
#include "reports/kept_rows.h"

namespace beamheading {

inline constexpr const char* DEBIAN_COUNTRY_FILE = "/usr/share/hamradio-files/cty.dat";

/// The country file the command line asks for; --verbose names it in a note.
CountryFile loadCountryFile(const CommandDevices& devices, const CommandLine& line);

/// call: a line for each call sign or prefix; one that belongs to no entity
/// is a line saying so, and makes the command fail at the end (FatalError).
void runCallCommand(const CommandDevices& devices, const CommandLine& line);

/// dxcc: every DXCC entity (--all: every entity), or a continent's.
void runDxccCommand(const CommandDevices& devices, const CommandLine& line);

/// The map's dots with --dxcc: every DXCC entity at its position, named by
/// its primary prefix, the entity's name as its state.
KeptRows entityRows(const CountryFile& file, const GeoPosition& station);

}  // namespace beamheading
