#pragma once
// Maidenhead grid locators: how operators exchange positions.
//
// The earth is cut into 18 x 18 fields of 20 degrees of longitude by 10 of
// latitude (letters A to R), each field into 10 x 10 squares (digits), each
// square into 24 x 24 subsquares of 5' by 2.5' (letters a to x), each
// subsquare into 10 x 10 extended squares (digits). Longitude counts east
// from 180 W, latitude north from 90 S; longitude first in every pair.
// Positions here are the program's own: longitude WEST positive.

#include <optional>
#include <string>
#include <string_view>

#include "beam.h"

namespace beamheading {

/// The 6-character locator of the subsquare holding `position` ("IO91wm"):
/// two capitals, two digits, two small letters. Latitudes and longitudes
/// out of range are held to it (the north pole and 180 E fall in the last
/// field). A position on an edge belongs to the square north and east of
/// it; one a hair south or west of an edge (1e-15 degrees) to the square
/// it is in.
std::string locatorOf(GeoPosition position);

/// The centre of the square a 2, 4, 6 or 8 character locator names, letters
/// in either case ("FN", "FN31", "fn31PR", "FN31pr45"); nothing for any
/// other text.
std::optional<GeoPosition> parseLocator(std::string_view text);

}  // namespace beamheading
