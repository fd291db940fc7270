#pragma once
// The beam map: an azimuthal equidistant chart centred on the station, as
// one SVG 1.1 document.
//
// On it every straight line from the centre is a great circle, the angle is
// the beam heading and the distance from the centre the distance along the
// path; the rim is the antipode. It shows, from the back:
// - the sea (the chart's disk) and the land;
// - with a moment, the night shaded over sea and land, the twilight band (the
//   sun 0 to 6 degrees below the horizon) lighter, the terminator drawn and
//   the point where the sun stands overhead marked;
// - faint spokes every 30 degrees, distance rings every `ringStep` miles
//   (or km), the rim with a bearing scale (ticks every 5 degrees, labels
//   every 10, large every 30);
// - the great-circle path to each city of `paths`, labelled with its
//   heading and distance ("Tokyo 334.0°, 6,706 mi"), and with `longPath`
//   the long way too, dashed: from the centre away from the city to the
//   rim, and on from the rim's opposite side to the city;
// - every city as a dot (`circle class="city"`) at its heading and distance,
//   with a `title` that reads as a listing line ("London, Britain (UK): 46.1
//   degrees, 4,124 miles"), and its name beside it where it fits;
// - the station's mark at the centre, the rings' labels over the dots, and
//   a title naming the station.
//
// With a radius the chart ends at that distance from the station: the
// same projection to a nearer rim, the land and night clipped to it, the
// places, QSOs and sun beyond it left out, and the paths to places beyond
// drawn to the rim.
//
// Labels go by importance, then by room: the paths' cities first (always
// named); then the first place of each state or country (a capital, in the
// starter table), the countries with more places in the table first; then
// the rest in table order. A label stays inside the rim and crosses no other
// label, no ring label and no dot but its own. A path's label lies beside
// one of its own lines and never over them; over another path only where
// the paths meet, a few lines from the centre; where no room is beside its
// lines it is set further off with a leader to one of them. No leader
// crosses another.
//
// The document has a viewBox and no fixed size: a browser fits it to its
// window, a renderer draws it `size` pixels wide.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "beam/great_circle.h"
#include "land_outlines.h"
#include "places/kept_rows.h"
#include "places/report_station.h"

namespace beamheading {

struct MapSettings {
    int size = 1000;          // the image's width and height, in pixels
    double nameScale = 1;     // the places' names this much larger (fewer fit): a map shown small
    bool kilometres = false;  // rings and titles in km instead of miles
    int ringStep = 0;         // between rings, in miles or km; 0: 2,000 miles or 3,000 km, or to fit `radius`
    std::optional<bool> ringKilometres;  // the rings in km (or miles) as the radius is named; nothing: as `kilometres`
    // The chart only out to this distance from the station (miles), and
    // how the title names it ("2,500 km"); nothing for the whole globe.
    std::optional<double> radiusMiles;
    std::string radiusText;
    std::vector<std::string> paths;   // the cities whose paths are drawn: the names beginning so, folded
                                      // (base/search_fold.h), or with exactPathNames the names themselves
    bool exactPathNames = false;      // ... or named so exactly
    bool longPath = false;            // the paths the long way round too
    std::optional<double> sunMoment;  // the grey line at this moment (seconds since 1970, UTC)
    std::string sunMomentText;        // and how the title names it: "2026-12-22 18:30 UTC"
    // A log's QSOs, each a small dot coloured by its band, with a legend.
    struct Qso {
        GreatCirclePath path;
        int band;           // in `qsoBands`, or -1
        std::string title;  // "JA1ABC 20m CW 2026-05-01 confirmed"
    };
    std::vector<Qso> qsos;
    std::vector<std::string> qsoBands;  // the bands, "160m"...: a QSO's band is its place here
    std::vector<bool> qsoBandsShown;    // the bands the legend lists; empty for all
    std::string cityClassesOf;  // what the entities' classes are of, in the legend: "(20m, cw)"; empty for all
    // Each city's class beside "city", in the order of the cities: "worked",
    // "confirmed", "needed" (a log's entities); empty for none.
    std::vector<std::string_view> cityClasses;
};

/// The colours the map is drawn in (the tests look for them in the image).
inline constexpr const char* SEA_COLOUR = "#d4e6f4";
inline constexpr const char* LAND_COLOUR = "#c2d6a4";
inline constexpr const char* STATION_COLOUR = "#d01010";

/// True when the path `path` of the settings goes to the city `name`.
bool pathGoesTo(const MapSettings& settings, const std::string& path, std::string_view name);

/// The whole document, with a dot for each of `cities`, handed to `write`
/// piece by piece as it is made. `land` may be null: the chart is drawn
/// without land.
void drawBeamMap(const MapSettings& settings, const ReportStation& station, const KeptRows& cities,
                 const LandOutlines* land, const std::function<void(std::string_view)>& write);
/// The same, as one text.
std::string drawBeamMap(const MapSettings& settings, const ReportStation& station, const KeptRows& cities,
                        const LandOutlines* land);

}  // namespace beamheading
