#pragma once
// The beam map: an azimuthal equidistant chart centred on the station, as
// one SVG 1.1 document.
//
// On it every straight line from the centre is a great circle, the angle is
// the beam heading and the distance from the centre the distance along the
// path; the rim is the antipode. It shows, from the back:
// - the sea (the chart's disk) and the land;
// - faint spokes every 30 degrees, distance rings every `ringStep` miles
//   (or km) with their labels, the rim with a bearing scale (ticks every 10
//   degrees, labels every 30);
// - the great-circle path to each city whose name begins with `pathPrefix`;
// - every city as a dot (`circle class="city"`) at its heading and distance
//   from computeBeam, with a `title` that reads as a listing line ("London,
//   Britain (UK): 46.1 degrees, 4,124 miles"), and its name beside it where
//   it fits; a path's city always has its name;
// - the station's mark at the centre, and a title naming the station.

#include <optional>
#include <string>

#include "kept_rows.h"
#include "land_outlines.h"
#include "report_station.h"

namespace beamheading {

struct MapSettings {
    int size = 1000;           // the image's width and height, in pixels
    bool kilometres = false;   // rings and titles in km instead of miles
    int ringStep = 0;          // between rings, in miles or km; 0: 2,000 miles or 3,000 km
    std::optional<std::string> pathPrefix;  // the cities whose paths are drawn
    bool exactPathName = false;             // the path's city is named pathPrefix exactly
};

/// The colours the map is drawn in (the tests look for them in the image).
inline constexpr const char* SEA_COLOUR = "#d4e6f4";
inline constexpr const char* LAND_COLOUR = "#c2d6a4";
inline constexpr const char* STATION_COLOUR = "#d01010";

/// The whole document, with a dot for each of `cities`. `land` may be null:
/// the chart is drawn without land.
std::string drawBeamMap(const MapSettings& settings, const ReportStation& station, const KeptRows& cities,
                        const LandOutlines* land);

}  // namespace beamheading
