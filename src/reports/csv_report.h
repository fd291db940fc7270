#pragma once
// The --csv form of list, find and to: comma-separated values (RFC 4180:
// CRLF line ends, a field in double quotes when it holds a comma, a quote or
// a line end, a quote inside doubled), the same columns whatever else is asked:
//
//   number,name,state_country,latitude_n,longitude_e,locator,heading,
//   distance_mi,distance_km,long_path_heading,long_path_distance_mi,
//   long_path_distance_km
//
// Positions are decimal degrees, north and EAST positive, seven significant
// digits; headings and distances have one decimal, from the double-precision
// great circle (great_circle.h). Names and states are the table's bytes, as
// they are.

#include "beam_listing.h"
#include "solar_position.h"
#include "console.h"

#include <string>
#include <vector>

namespace beamheading {

/// With `sun`, two more columns at the end: sunrise_utc,sunset_utc ("07:12",
/// or "up" and "up", "down" and "down" where the sun neither rises nor sets).
void writeCsvHeader(Console& console, const SolarDay* sun = nullptr);
void writeCsvRow(Console& console, const BeamRow& row, const SolarDay* sun = nullptr);

/// What the other CSV reports share: the header, its own leading columns
/// ("number,call,...") and then the position's and the beam's; a record,
/// its leading fields and then those.
void writeCsvHeaderOf(Console& console, std::string_view leading, const SolarDay* sun);
void writeCsvRecord(Console& console, std::vector<std::string> fields, GeoPosition position, const GreatCirclePath& path,
                    const SolarDay* sun);

/// The field as it goes into the file: quoted when it must be.
std::string csvField(std::string_view text);

}  // namespace beamheading
