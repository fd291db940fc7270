#pragma once
// The land outlines the map is drawn over: polygons of rings of points on
// the sphere, read from the project's plain-text land file (data/land.dat,
// made by tools/make_land_outlines.py from Natural Earth's 1:110m land).
//
// The file: lines starting with "#" are comments; a line "polygon" starts a
// polygon; each further line is one ring of it, its outline first, then its
// holes, as "longitude,latitude" points separated by blanks, in degrees,
// east and north positive, the land on the right of the ring's direction.

#include <string>
#include <string_view>
#include <vector>

namespace beamheading {

struct LandPoint {
    double eastLongitude;  // degrees, EAST positive (as the land data has it)
    double latitude;       // degrees, north positive
};

using LandRing = std::vector<LandPoint>;

struct LandPolygon {
    std::vector<LandRing> rings;  // the outline, then its holes
};

struct LandOutlines {
    std::vector<LandPolygon> polygons;
};

/// The outlines in `text`, the contents of the file `name`. A line that is
/// not of the form throws FatalError naming the file and line.
LandOutlines parseLandOutlines(std::string_view text, const std::string& name);

}  // namespace beamheading
