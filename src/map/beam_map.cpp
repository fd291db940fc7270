#include "beam_map.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/search_fold.h"
#include "base/text_columns.h"
#include "beam/beam_values.h"
#include "beam/locator.h"
#include "font_metrics.h"
#include "label_placement.h"
#include "land_drawing.h"
#include "numbers/masked_number.h"
#include "numbers/number_text.h"
#include "projection.h"
#include "sun/solar_position.h"
#include "svg_writer.h"

namespace beamheading {

namespace {

// The path labels are bold: DejaVu Sans Bold is about a tenth wider than the book face.
constexpr double BOLD_WIDTH = 1.12;

constexpr int DEFAULT_RING_MILES = 2000;
constexpr int DEFAULT_RING_KILOMETRES = 3000;

std::string stationText(const ReportStation& station) {
    std::string text = station.callSign.empty() ? "" : xmlText(station.callSign) + " at ";
    return text + positionText(station.position.latitude, station.position.longitude) + ", grid " +
           locatorOf(station.position);
}

// The attributes of a point's place and of a circle round the chart's centre.
SvgAttributes at(std::string_view xName, std::string_view yName, ChartPoint point) {
    return {{xName, px(point.x)}, {yName, px(point.y)}};
}
SvgAttributes centred(const Chart& chart, std::string_view className, double r) {
    SvgAttributes attributes;
    if (!className.empty()) attributes.push_back({"class", std::string(className)});
    attributes.push_back({"cx", px(chart.centreX)});
    attributes.push_back({"cy", px(chart.centreY)});
    attributes.push_back({"r", px(r)});
    return attributes;
}
SvgAttributes text(std::string_view className, double x, double baseline) {
    SvgAttributes attributes;
    if (!className.empty()) attributes.push_back({"class", std::string(className)});
    attributes.push_back({"x", px(x)});
    attributes.push_back({"y", px(baseline)});
    return attributes;
}
SvgAttributes line(ChartPoint from, ChartPoint to) {
    return {{"x1", px(from.x)}, {"y1", px(from.y)}, {"x2", px(to.x)}, {"y2", px(to.y)}};
}
ChartPoint centreOf(const Chart& chart) { return {chart.centreX, chart.centreY}; }

std::string logStyles(double font);

std::string styleSheet(const MapSettings& settings, double font) {
    const double line = settings.size / 1000.0;
    return std::string("<style type=\"text/css\"><![CDATA[\n") + "text { font-family: " + std::string(MAP_FONT_FAMILY) +
           "; font-size: " + px(font) +
           "px; fill: #303030; }\n"
           ".sea { fill: " +
           SEA_COLOUR +
           "; }\n"
           ".land path { fill: " +
           LAND_COLOUR +
           "; fill-rule: evenodd; stroke: none; }\n"
           ".spokes line { stroke: #7f9ab3; stroke-opacity: 0.45; stroke-width: " +
           px(line * 0.8) +
           "; }\n"
           ".rings circle { fill: none; stroke: #7f9ab3; stroke-width: " +
           px(line * 0.8) + "; stroke-dasharray: " + px(line * 4) + " " + px(line * 3) +
           "; }\n"
           ".ring-label { font-size: " +
           px(font * 0.85) +
           "px; fill: #4f6a83; paint-order: stroke; stroke: #ffffff; "
           "stroke-width: " +
           px(font * 0.25) +
           "px; stroke-opacity: 0.8; }\n"
           ".rim { fill: none; stroke: #404040; stroke-width: " +
           px(line * 1.5) +
           "; }\n"
           ".ticks line { stroke: #404040; stroke-width: " +
           px(line) +
           "; }\n"
           ".bearing { text-anchor: middle; }\n"
           ".bearing.minor { font-size: " +
           px(font * 0.75) +
           "px; fill: #606060; }\n"
           ".paths line { stroke: #c04000; stroke-width: " +
           px(line * 1.4) +
           "; }\n"
           ".paths .long-path { stroke-dasharray: " +
           px(line * 6) + " " + px(line * 4) +
           "; }\n"
           ".city { fill: #8a1c1c; }\n" +
           (settings.qsos.empty() && settings.cityClasses.empty() ? std::string() : logStyles(font)) +
           ".leaders line { stroke: #606060; stroke-width: " + px(line * 0.6) +
           "; }\n"
           ".labels text { font-size: " +
           px(font * 0.85 * settings.nameScale) +
           "px; fill: #202020; }\n"
           ".labels .path-label { font-weight: bold; fill: #a03000; }\n"
           ".night path { fill: #0b1a3a; fill-rule: evenodd; }\n"
           ".night .twilight { fill-opacity: 0.16; stroke: #0b1a3a; stroke-opacity: 0.6; stroke-width: " +
           px(line) +
           "; }\n"
           ".night .dark { fill-opacity: 0.22; stroke: none; }\n"
           ".sun { fill: #ffc400; stroke: #a06000; stroke-width: " +
           px(line) +
           "; }\n"
           ".station { fill: " +
           STATION_COLOUR + "; stroke: #ffffff; stroke-width: " + px(line * 1.5) +
           "; }\n"
           ".title { font-size: " +
           px(font * 1.3) +
           "px; font-weight: bold; }\n"
           ".note { font-size: " +
           px(font * 0.85) +
           "px; fill: #505050; }\n"
           "]]></style>\n";
}

// The points `arc` degrees from `centre`, by bearing from 360 down to 0: a
// ring with the far side on its right, as the land's rings have their land.
LandRing ringAround(const SubsolarPoint& centre, double arc) {
    LandRing ring;
    const double lat = centre.latitude * RADIANS_PER_DEGREE, d = arc * RADIANS_PER_DEGREE;
    for (int bearing = 360; bearing > 0; bearing -= 2) {
        const double theta = bearing * RADIANS_PER_DEGREE;
        const double toLat = std::asin(std::sin(lat) * std::cos(d) + std::cos(lat) * std::sin(d) * std::cos(theta));
        const double toLon =
            centre.eastLongitude * RADIANS_PER_DEGREE +
            std::atan2(std::sin(theta) * std::sin(d) * std::cos(lat), std::cos(d) - std::sin(lat) * std::sin(toLat));
        ring.push_back({std::remainder(toLon / RADIANS_PER_DEGREE, 360.0), toLat / RADIANS_PER_DEGREE});
    }
    return ring;
}

// The night and the twilight band at the moment (sea and land alike), and the sun.
void drawNight(std::string& svg, const Chart& chart, const ReportStation& station, double moment) {
    const SubsolarPoint sun = subsolarPointAt(moment);
    const GreatCircleStation from(station.position);
    openElement(svg, "g", {{"class", "night"}});
    // The terminator is the circle 90 degrees from the sun; civil twilight
    // ends 6 degrees beyond it.
    for (const auto& [arc, className] :
         {std::pair{90.0, "twilight"}, std::pair{90.0 - CIVIL_TWILIGHT_DEGREES, "dark"}}) {
        LandOutlines shade;
        shade.polygons.push_back({{ringAround(sun, arc)}});
        for (const std::string& path : landPaths(chart, from, shade)) {
            if (!path.empty()) appendElement(svg, "path", {{"class", className}, {"d", path}});
        }
    }
    closeElement(svg, "g");
    const ArcAndBearing seen = arcAndBearingTo(from, sun.latitude, sun.eastLongitude);
    const double sunMiles = seen.arc / PI * HALF_CIRCUMFERENCE_MILES;
    if (!onChart(chart, sunMiles)) return;
    const ChartPoint overhead = pointOnChart(chart, seen.bearing, sunMiles / chart.rimMiles * chart.radius);
    SvgAttributes mark = at("cx", "cy", overhead);
    mark.insert(mark.begin(), {"class", "sun"});
    mark.push_back({"r", px(chart.radius / 60)});
    appendElement(svg, "circle", mark, "<title>The sun overhead</title>");
}

void drawLand(std::string& svg, const Chart& chart, const ReportStation& station, const LandOutlines& land) {
    openElement(svg, "g", {{"class", "land"}});
    for (const std::string& path : landPaths(chart, GreatCircleStation(station.position), land)) {
        if (!path.empty()) appendElement(svg, "path", {{"d", path}});
    }
    closeElement(svg, "g");
}

// Between the rings, miles or km: on the whole globe 2,000 miles or 3,000
// km; to a nearer rim the roundest step that makes at most six rings.
int ringStepOf(bool kilometres, const Chart& chart) {
    if (chart.rimMiles >= HALF_CIRCUMFERENCE_MILES) return kilometres ? DEFAULT_RING_KILOMETRES : DEFAULT_RING_MILES;
    const double rim = kilometres ? chart.rimMiles * KILOMETRES_PER_MILE : chart.rimMiles;
    for (const int step : {10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500}) {
        if (rim / step <= 6) return step;
    }
    return 5000;
}

// The spokes and rings; the rings' labels are given back, to go over the dots.
std::string drawSpokesAndRings(std::string& svg, const MapSettings& settings, const Chart& chart, double font,
                               LabelPlacer& labelPlacer) {
    openElement(svg, "g", {{"class", "spokes"}});
    for (int bearing = 0; bearing < 360; bearing += 30) {
        appendElement(svg, "line", line(centreOf(chart), chartPointOf(chart, bearing, HALF_CIRCUMFERENCE_MILES)));
    }
    closeElement(svg, "g");
    openElement(svg, "g", {{"class", "rings"}});
    // The rings in the unit the chart's radius is named in.
    const bool kilometres = settings.ringKilometres.value_or(settings.kilometres);
    const int step = settings.ringStep > 0 ? settings.ringStep : ringStepOf(kilometres, chart);
    const double stepMiles = kilometres ? step / KILOMETRES_PER_MILE : step;
    const double labelFont = font * 0.85;
    std::string labels;
    for (int k = 1; k * stepMiles < chart.rimMiles * (1 - 1e-9); ++k) {
        const double r = k * stepMiles / chart.rimMiles * chart.radius;
        appendElement(svg, "circle", centred(chart, "", r));
        const std::string label = wholeText(static_cast<long>(k) * step) + (kilometres ? " km" : " mi");
        const double x = chart.centreX + font * 0.3;
        const double baseline = chart.centreY - r - font * 0.25;
        appendElement(labels, "text", text("ring-label", x, baseline), label);
        labelPlacer.reserve({x, baseline - labelFont, x + textWidthInEms(label) * labelFont, baseline + font * 0.2});
    }
    closeElement(svg, "g");
    return labels;
}

void drawRim(std::string& svg, const Chart& chart, double font, LabelPlacer& labelPlacer) {
    appendElement(svg, "circle", centred(chart, "rim", chart.radius));
    openElement(svg, "g", {{"class", "ticks"}});
    std::string labels;
    // Ticks every 5 degrees, longer every 10 and 30; labels every 10, large every 30.
    for (int bearing = 0; bearing < 360; bearing += 5) {
        const double length = bearing % 30 == 0 ? font * 0.6 : bearing % 10 == 0 ? font * 0.4 : font * 0.22;
        const double angle = bearing * RADIANS_PER_DEGREE;
        appendElement(
            svg, "line",
            line(pointOnChart(chart, angle, chart.radius), pointOnChart(chart, angle, chart.radius + length)));
        if (bearing % 10 != 0) continue;
        const bool large = bearing % 30 == 0;
        const double size = large ? font : font * 0.75;
        const ChartPoint label = pointOnChart(chart, angle, chart.radius + font * (large ? 1.4 : 1.2));
        const std::string number = std::to_string(bearing);
        const double baseline = label.y + size * 0.35;
        appendElement(labels, "text", text(large ? "bearing" : "bearing minor", label.x, baseline), number);
        const double half = textWidthInEms(number) * size / 2;
        labelPlacer.reserve({label.x - half, baseline - size * 0.9, label.x + half, baseline + size * 0.2});
    }
    closeElement(svg, "g");
    svg += labels;
}

// The listing line a dot's title reads as.
std::string cityTitle(const MapSettings& settings, const BeamRow& city) {
    static constexpr NumberMask HEADING(HEADING_MASK);
    return xmlText(city.name) + ", " + xmlText(city.stateCountry) + ": " +
           withoutPadding(formatMaskedNumber(HEADING, headingToTenth(city.path.headingDeg))) + " degrees, " +
           distanceText(city.path.distanceMiles, settings.kilometres);
}

// Dots are smaller on a crowded map, so that the land shows between them.
double dotRadiusOf(const MapSettings& settings, const KeptRows& cities) {
    return std::max(1.0, settings.size / (cities.size() > 2000 ? 1000.0 : 400.0));
}

}  // namespace

bool pathGoesTo(const MapSettings& settings, const std::string& path, std::string_view name) {
    return settings.exactPathNames ? name == path : beginsFolded(name, path);
}

namespace {

bool isPathCity(const MapSettings& settings, const BeamRow& city) {
    for (const std::string& path : settings.paths) {
        if (pathGoesTo(settings, path, city.name)) return true;
    }
    return false;
}

// "Tokyo 334.0°, 6,706 mi": a path's label.
// `heading` is the short path's; the long path's label shows its own as every report does.
std::string pathText(const MapSettings& settings, std::string_view name, double heading, bool longPath, double miles) {
    static constexpr NumberMask HEADING(HEADING_MASK);
    return std::string(name) + " " + withoutPadding(formatMaskedNumber(HEADING, shownHeading(heading, longPath))) +
           "\u00b0, " + withoutPadding(distanceColumn(miles, settings.kilometres)) +
           (settings.kilometres ? " km" : " mi");
}

// The order the cities get their labels in: the paths' cities; then the
// first place of each state or country, those with more places first; then
// the rest, each group in table order. The first `important` are the paths'
// cities and the countries' first places.
struct LabelOrder {
    std::vector<std::size_t> order;
    std::size_t important;
};

LabelOrder labelOrder(const MapSettings& settings, const KeptRows& cities) {
    std::vector<std::size_t> order;
    std::vector<bool> taken(cities.size(), false);
    for (std::size_t i = 0; i < cities.size(); ++i) {
        if (isPathCity(settings, cities.at(i))) {
            order.push_back(i);
            taken[i] = true;
        }
    }
    std::unordered_map<std::string_view, std::pair<std::size_t, std::size_t>> groups;  // first place, places
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const auto [group, added] = groups.try_emplace(cities.at(i).stateCountry, i, 0);
        ++group->second.second;
    }
    std::vector<std::pair<std::size_t, std::size_t>> firsts;  // places, first place
    for (const auto& [name, group] : groups) firsts.emplace_back(group.second, group.first);
    std::sort(firsts.begin(), firsts.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (const auto& [places, first] : firsts) {
        if (!taken[first]) {
            order.push_back(first);
            taken[first] = true;
        }
    }
    const std::size_t important = order.size();
    for (std::size_t i = 0; i < cities.size(); ++i) {
        if (!taken[i]) order.push_back(i);
    }
    return {std::move(order), important};
}

// One colour a band, from the longest waves to the shortest; QSOs of other bands grey.
// Blues, purples, teals and browns: none the cities' red, nor the green,
// orange and red of the entities confirmed, worked and needed.
// The bands' colours, 160 m first: fourteen of Kelly's colours of maximum
// contrast (K. L. Kelly, 1965), any two at least 31 apart in CIE76's
// Delta E, so that two bands are never told apart by a shade.
constexpr const char* BAND_COLOURS[] = {"#875692", "#DCD300", "#008856", "#E25822", "#654522", "#A1CAF1", "#C2B280",
                                        "#F6A600", "#0067A5", "#E68FAC", "#222222", "#BE0032", "#848482", "#F99379"};

// A log's QSOs and entities: the bands' colours and the legend.
std::string logStyles(double font) {
    std::string css =
        ".city.confirmed { fill: #1a7f1a; } .city.worked { fill: #d08a00; } .city.needed { fill: #d01010; }\n"
        ".qsos rect { stroke: #303030; stroke-width: 0.3; }\n"
        ".legend text { font-size: " +
        px(font * 0.75) + "px; fill: #202020; }\n";
    for (std::size_t i = 0; i < std::size(BAND_COLOURS); ++i) {
        css += ".qsos .b" + std::to_string(i) + ", .legend .b" + std::to_string(i) + " { fill: " + BAND_COLOURS[i] +
               "; }\n";
    }
    return css + ".qsos .other, .legend .other { fill: #909090; }\n";
}

// Half the side of a QSO's square mark.
double qsoMarkHalf(const MapSettings& settings) { return std::max(1.5, settings.size / 400.0); }

// A log's QSOs as small squares under the cities, and the legend of their bands
// down the chart's left side.
void drawQsos(std::string& svg, const MapSettings& settings, const Chart& chart, double font) {
    const auto classOf = [](int band) {
        if (band < 0 || band >= static_cast<int>(std::size(BAND_COLOURS))) return std::string("other");
        return std::string("b").append(std::to_string(band));
    };
    // Each QSO a small square, a shape of its own beside the round dots of
    // the cities and entities, with its title.
    // Cut at the rim, as the land is.
    openElement(svg, "clipPath", {{"id", "qso-rim"}});
    appendElement(svg, "circle", centred(chart, "", chart.radius));
    closeElement(svg, "clipPath");
    openElement(svg, "g", {{"class", "qsos"}, {"clip-path", "url(#qso-rim)"}});
    const double half = qsoMarkHalf(settings);
    bool anyOther = false;
    for (const MapSettings::Qso& qso : settings.qsos) {
        if (!onChart(chart, qso.path.distanceMiles)) continue;
        const std::string kind = classOf(qso.band);
        anyOther = anyOther || kind == "other";
        const ChartPoint point = chartPointOf(chart, qso.path);
        openElement(svg, "rect",
                    {{"class", kind},
                     {"x", px(point.x - half)},
                     {"y", px(point.y - half)},
                     {"width", px(2 * half)},
                     {"height", px(2 * half)}});
        appendElement(svg, "title", {}, qso.title);
        closeElement(svg, "rect");
    }
    closeElement(svg, "g");
    openElement(svg, "g", {{"class", "legend"}});
    std::size_t line = 0;
    for (std::size_t i = 0; i <= settings.qsoBands.size(); ++i) {
        const bool other = i == settings.qsoBands.size();
        if (other && !anyOther) continue;
        if (!other && i < settings.qsoBandsShown.size() && !settings.qsoBandsShown[i]) continue;
        const double y = font * (3.2 + 1.1 * static_cast<double>(line++));
        appendElement(svg, "rect",
                      {{"class", other ? "other" : classOf(static_cast<int>(i))},
                       {"x", px(font * 0.6)},
                       {"y", px(y - font * 0.55)},
                       {"width", px(font * 0.6)},
                       {"height", px(font * 0.6)}});
        appendElement(svg, "text", {{"x", px(font * 1.5)}, {"y", px(y)}}, other ? "other" : settings.qsoBands[i]);
    }
    // The entities' dots, with --dxcc: what the log has of them.
    if (!settings.cityClasses.empty()) {
        const std::string_view kinds[] = {"confirmed", "worked", "needed"};
        for (std::size_t i = 0; i < std::size(kinds); ++i) {
            const double y = font * (3.2 + 1.1 * static_cast<double>(line + 1 + i));
            appendElement(svg, "circle",
                          {{"class", "city " + std::string(kinds[i])},
                           {"cx", px(font * 0.9)},
                           {"cy", px(y - font * 0.25)},
                           {"r", px(font * 0.3)}});
            appendElement(svg, "text", {{"x", px(font * 1.5)}, {"y", px(y)}},
                          settings.cityClassesOf.empty() ? std::string(kinds[i])
                                                         : std::string(kinds[i]) + " " + settings.cityClassesOf);
        }
    }
    closeElement(svg, "g");
}

// The unit vector at right angles to the line from `from` to `to`, to its
// left as it runs; nothing for a line of no length.
std::optional<ChartPoint> acrossOf(ChartPoint from, ChartPoint to) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (!(length > 0)) return std::nullopt;
    return ChartPoint{-(to.y - from.y) / length, (to.x - from.x) / length};
}

// A path's label beside its own line, where no dot (unless `overDots`),
// label or line is but the other paths `over` lets it lie over: tried from
// the far end of the line back towards its start, on the line's either
// side, close to it (a label further off is led to its line, by
// placePathLabelAway); nothing when the whole line is crowded.
std::optional<PlacedLabel> placeAlong(LabelPlacer& labels, ChartPoint from, ChartPoint to, std::string_view text,
                                      int path, OverPaths over, bool overDots = false) {
    const std::optional<ChartPoint> across = acrossOf(from, to);
    if (!across) return over == OverPaths::none ? labels.placeOnPath(to, text, BOLD_WIDTH) : std::nullopt;
    // The box is as far off the line as its nearest corner, with the room
    // kept round it, needs to keep clear of it.
    const double line = labels.fontSize(), room = labels.lineClearance();
    const double width = labels.widthOf(text, BOLD_WIDTH), halfWidth = width / 2, halfHeight = line / 2;
    const double clear = (halfWidth + room) * std::fabs(across->x) + (halfHeight + room) * std::fabs(across->y) + 0.5;
    // Over the dots, where a try costs more (the lines under it are looked
    // at every time), at fewer places along the line.
    const int steps = overDots ? 10 : 40;
    for (int step = steps; step > 0; --step) {
        const double t = static_cast<double>(step) / steps;
        for (const double side : {1.0, -1.0}) {
            const ChartPoint centre{from.x + (to.x - from.x) * t + across->x * side * clear,
                                    from.y + (to.y - from.y) * t + across->y * side * clear};
            if (std::optional<PlacedLabel> place = labels.placePathLabel(centre, width, path, over, overDots))
                return place;
        }
    }
    return std::nullopt;
}

// Where a path's label goes when no place along the line is free: a line
// off the line's middle, on its right-hand side, whatever it covers.
PlacedLabel placeBesideAnyway(LabelPlacer& labels, ChartPoint from, ChartPoint to, std::string_view text) {
    ChartPoint across = acrossOf(from, to).value_or(ChartPoint{1, 0});
    if (across.x < 0) across = {-across.x, -across.y};
    const double line = labels.fontSize();
    const ChartPoint at{(from.x + to.x) / 2 + across.x * line, (from.y + to.y) / 2 + across.y * line};
    return labels.placeAnyway(at, text, BOLD_WIDTH);
}

// The long way to a place at `headingDeg`: from the centre away from it to
// the rim, then from the rim's opposite side, where the path comes back onto
// the chart, to the place.
struct LongPath {
    ChartPoint outward;  // where it leaves the chart
    ChartPoint back;     // where it comes back
};
LongPath longPathOf(const Chart& chart, double headingDeg) {
    return {pointOnChart(chart, (headingDeg + 180) * RADIANS_PER_DEGREE, chart.radius),
            pointOnChart(chart, headingDeg * RADIANS_PER_DEGREE, chart.radius)};
}

// What is made so far goes out once it is a piece's worth: the document's
// bytes are never held whole (the names waiting for a place are, and grow
// with the table).
constexpr std::size_t PIECE_BYTES = 1 << 16;

void spill(std::string& svg, const std::function<void(std::string_view)>& write) {
    if (svg.size() < PIECE_BYTES) return;
    write(svg);
    svg.clear();
}

// A path's label, to be placed beside one of its lines.
struct PathLabel {
    std::string text;
    int path;  // its lines' number in the placer
    std::vector<std::pair<ChartPoint, ChartPoint>> lines;
    std::optional<PlacedLabel> place;
};

void drawCities(std::string& svg, const std::function<void(std::string_view)>& write, const MapSettings& settings,
                const Chart& chart, const KeptRows& cities, LabelPlacer& labels) {
    const double dotRadius = dotRadiusOf(settings, cities);
    std::string paths;
    std::string names;
    std::string leaders;
    // Each city's place on the chart, worked out once; its dot is kept
    // clear of the labels now and written at the end.
    std::vector<ChartPoint> places;
    std::vector<bool> shownCities;  // inside the rim
    places.reserve(cities.size());
    // The paths too are kept clear of every name: names move, paths don't.
    // Each has its label as its title.
    std::vector<PathLabel> pathLabels;
    const ChartPoint centre = centreOf(chart);
    const auto addPath = [&](std::string text, std::vector<std::pair<ChartPoint, ChartPoint>> lines, bool dashed) {
        const int path = static_cast<int>(pathLabels.size());
        for (const auto& [from, to] : lines) {
            labels.reservePath(from, to, path);
            SvgAttributes attributes = line(from, to);
            if (dashed) attributes.insert(attributes.begin(), {"class", "long-path"});
            appendElement(paths, "line", attributes, "<title>" + xmlText(text) + "</title>");
        }
        pathLabels.push_back({std::move(text), path, std::move(lines), std::nullopt});
    };
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const BeamRow city = cities.at(i);
        const ChartPoint dot = chartPointOf(chart, city.path);
        const bool shown = onChart(chart, city.path.distanceMiles);
        places.push_back(dot);
        shownCities.push_back(shown);
        if (shown) labels.reserveDot({dot.x - dotRadius, dot.y - dotRadius, dot.x + dotRadius, dot.y + dotRadius});
        if (!isPathCity(settings, city)) continue;
        // A path to a place beyond the rim runs to the rim.
        addPath(pathText(settings, city.name, city.path.headingDeg, false, city.path.distanceMiles), {{centre, dot}},
                false);
        if (!settings.longPath) continue;
        const auto [outward, back] = longPathOf(chart, city.path.headingDeg);
        std::vector<std::pair<ChartPoint, ChartPoint>> legs{{centre, outward}};
        if (shown) legs.emplace_back(back, dot);
        addPath(pathText(settings, std::string(city.name) + " LP", city.path.headingDeg, true,
                         longPathMiles(city.path.distanceMiles)),
                std::move(legs), true);
    }
    // The paths' labels first, whatever they cover: each path's beside its
    // line clear of the others where there is room, or over them where the
    // paths meet; else a few lines off, led to its line; else over the dots;
    // only then over another path.
    const auto placeEach = [&](const auto& placeBy) {
        for (PathLabel& label : pathLabels) {
            for (std::size_t leg = 0; leg < label.lines.size() && !label.place; ++leg) {
                label.place = placeBy(label, label.lines[leg].first, label.lines[leg].second);
            }
        }
    };
    for (const OverPaths over : {OverPaths::none, OverPaths::whereTheyMeet}) {
        placeEach([&](const PathLabel& label, ChartPoint from, ChartPoint to) {
            return placeAlong(labels, from, to, label.text, label.path, over);
        });
    }
    placeEach([&](const PathLabel& label, ChartPoint from, ChartPoint to) {
        for (const double t : {1.0, 0.75, 0.5, 0.25}) {
            const ChartPoint at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            if (auto place = labels.placePathLabelAway(at, label.text, BOLD_WIDTH)) return place;
        }
        return std::optional<PlacedLabel>();
    });
    // On a crowded table there may be no room clear of the dots: over them,
    // clear of the other paths, before over those.
    for (const OverPaths over : {OverPaths::none, OverPaths::whereTheyMeet, OverPaths::any}) {
        placeEach([&](const PathLabel& label, ChartPoint from, ChartPoint to) {
            return placeAlong(labels, from, to, label.text, label.path, over, true);
        });
    }
    for (PathLabel& label : pathLabels) {
        const auto& [from, to] = label.lines.front();
        const PlacedLabel place = label.place ? *label.place : placeBesideAnyway(labels, from, to, label.text);
        if (place.leaderEnd) appendElement(leaders, "line", line(place.leaderStart, *place.leaderEnd));
        appendElement(names, "text", text("path-label", place.x, place.baseline), xmlText(label.text));
    }
    // The first place of each country, when no room is beside its dot, is
    // named a few lines away with a leader line; the others only beside.
    const auto [order, important] = labelOrder(settings, cities);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const std::size_t i = order[rank];
        const BeamRow city = cities.at(i);
        if (isPathCity(settings, city) || !shownCities[i]) continue;
        const ChartPoint dot = places[i];
        std::optional<PlacedLabel> place = labels.place(dot, city.name);
        if (!place && rank < important) place = labels.placeAway(dot, city.name);
        if (!place) continue;
        if (place->leaderEnd) appendElement(leaders, "line", line(place->leaderStart, *place->leaderEnd));
        appendElement(names, "text", text("", place->x, place->baseline), xmlText(city.name));
    }
    for (const auto& [group, content] : {std::pair{"paths", &paths}, {"leaders", &leaders}}) {
        openElement(svg, "g", {{"class", group}});
        svg += *content;
        closeElement(svg, "g");
    }
    openElement(svg, "g", {{"class", "cities"}});
    const std::string radius = px(dotRadius);
    for (std::size_t i = 0; i < cities.size(); ++i) {
        if (!shownCities[i]) continue;
        SvgAttributes circle = at("cx", "cy", places[i]);
        const std::string_view more = i < settings.cityClasses.size() ? settings.cityClasses[i] : "";
        circle.insert(circle.begin(), {"class", more.empty() ? std::string("city") : "city " + std::string(more)});
        circle.push_back({"r", radius});
        appendElement(svg, "circle", circle, "<title>" + cityTitle(settings, cities.at(i)) + "</title>");
        spill(svg, write);
    }
    closeElement(svg, "g");
    openElement(svg, "g", {{"class", "labels"}});
    svg += names;
    closeElement(svg, "g");
}

}  // namespace

void drawBeamMap(const MapSettings& settings, const ReportStation& station, const KeptRows& cities,
                 const LandOutlines* land, const std::function<void(std::string_view)>& write) {
    const Chart chart = chartOfSize(settings.size, settings.radiusMiles.value_or(HALF_CIRCUMFERENCE_MILES));
    const bool wholeGlobe = chart.rimMiles >= HALF_CIRCUMFERENCE_MILES;
    const double size = settings.size;
    const double font = size / 80;
    const std::string title = "Beam map from " + stationText(station) +
                              (wholeGlobe ? "" : ", out to " + settings.radiusText) +
                              (settings.sunMoment ? "; grey line at " + settings.sunMomentText : "");
    std::string svg;
    svg.reserve(2 * PIECE_BYTES);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    openElement(
        svg, "svg",
        {{"xmlns", "http://www.w3.org/2000/svg"}, {"version", "1.1"}, {"viewBox", "0 0 " + px(size) + " " + px(size)}});
    appendElement(svg, "title", {}, title);
    svg += styleSheet(settings, font);
    appendElement(svg, "rect", {{"width", px(size)}, {"height", px(size)}, {"fill", "#ffffff"}});
    appendElement(svg, "circle", centred(chart, "sea", chart.radius));
    if (land != nullptr) drawLand(svg, chart, station, *land);
    spill(svg, write);
    if (settings.sunMoment) drawNight(svg, chart, station, *settings.sunMoment);
    if (!settings.qsos.empty()) drawQsos(svg, settings, chart, font);
    spill(svg, write);
    // Labels keep clear of the title, the notes, the rings' labels, the
    // station's mark and every dot.
    LabelPlacer labels(size, font * 0.85 * settings.nameScale, 2 * dotRadiusOf(settings, cities));
    const std::string ringLabels = drawSpokesAndRings(svg, settings, chart, font, labels);
    drawRim(svg, chart, font, labels);
    labels.keepInside({chart.centreX, chart.centreY}, chart.radius);
    labels.reserve({0, 0, size, font * 2.2});
    labels.reserve({0, size - font * 1.6, size, size});
    labels.reserve({chart.centreX - font, chart.centreY - font, chart.centreX + font, chart.centreY + font});
    // Names may lie over QSOs' marks (drawn above them, with their halo):
    // a log of the station's own continent would leave it without names.
    drawCities(svg, write, settings, chart, cities, labels);
    svg += ringLabels;

    appendElement(svg, "circle", centred(chart, "station", std::max(3.0, size / 200)));
    appendElement(svg, "text", text("title", font * 0.8, font * 1.6), title);
    appendElement(svg, "text", text("note", font * 0.8, size - font * 0.6),
                  std::string("Azimuthal equidistant: headings from north, distances along the great circle; ") +
                      (wholeGlobe ? "the rim is the antipode" : "the rim is " + settings.radiusText + " away"));
    if (land != nullptr) {
        SvgAttributes note = text("note", size - font * 0.8, size - font * 0.6);
        note.push_back({"text-anchor", "end"});
        appendElement(svg, "text", note, "Land: Natural Earth");
    }
    closeElement(svg, "svg");
    write(svg);
}

std::string drawBeamMap(const MapSettings& settings, const ReportStation& station, const KeptRows& cities,
                        const LandOutlines* land) {
    std::string svg;
    drawBeamMap(settings, station, cities, land, [&](std::string_view piece) { svg += piece; });
    return svg;
}

}  // namespace beamheading
