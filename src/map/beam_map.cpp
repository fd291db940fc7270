#include "beam_map.h"

#include <algorithm>
#include <cmath>

#include "beam_row.h"
#include "chart.h"
#include "label_placement.h"
#include "land_drawing.h"
#include "locator.h"
#include "masked_number.h"
#include "number_text.h"
#include "reports.h"
#include "text_columns.h"
#include "xml_text.h"

namespace beamheading {

namespace {

constexpr int DEFAULT_RING_MILES = 2000;
constexpr int DEFAULT_RING_KILOMETRES = 3000;

std::string px(double value) { return fixedText(value, 1); }

// A distance as the listing writes it: whole, thousands separated.
std::string distanceText(const MapSettings& settings, double miles) {
    static constexpr NumberMask DISTANCE(DISTANCE_MASK);
    const float shown = settings.kilometres ? kilometresOf(static_cast<float>(miles)) : static_cast<float>(miles);
    return withoutPadding(formatMaskedNumber(DISTANCE, shown)) + (settings.kilometres ? " km" : " miles");
}

std::string stationText(const ReportStation& station) {
    std::string text = station.callSign.empty() ? "" : xmlText(station.callSign) + " at ";
    return text + positionText(station.position.latitude, station.position.longitude) + ", grid " +
           locatorOf(station.position);
}

std::string styleSheet(const MapSettings& settings, double font) {
    const double line = settings.size / 1000.0;
    return std::string("<style type=\"text/css\"><![CDATA[\n") +
           "text { font-family: sans-serif; font-size: " + px(font) + "px; fill: #303030; }\n"
           ".sea { fill: " + SEA_COLOUR + "; }\n"
           ".land path { fill: " + LAND_COLOUR + "; fill-rule: evenodd; stroke: none; }\n"
           ".spokes line { stroke: #7f9ab3; stroke-opacity: 0.45; stroke-width: " + px(line * 0.8) + "; }\n"
           ".rings circle { fill: none; stroke: #7f9ab3; stroke-width: " + px(line * 0.8) + "; stroke-dasharray: " +
           px(line * 4) + " " + px(line * 3) + "; }\n"
           ".ring-label { font-size: " + px(font * 0.85) + "px; fill: #4f6a83; }\n"
           ".rim { fill: none; stroke: #404040; stroke-width: " + px(line * 1.5) + "; }\n"
           ".ticks line { stroke: #404040; stroke-width: " + px(line) + "; }\n"
           ".bearing { text-anchor: middle; }\n"
           ".paths line { stroke: #c04000; stroke-width: " + px(line * 1.4) + "; }\n"
           ".city { fill: #8a1c1c; }\n"
           ".labels text { font-size: " + px(font * 0.85) + "px; fill: #202020; }\n"
           ".labels .path-label { font-weight: bold; fill: #a03000; }\n"
           ".station { fill: " + STATION_COLOUR + "; stroke: #ffffff; stroke-width: " + px(line * 1.5) + "; }\n"
           ".title { font-size: " + px(font * 1.3) + "px; font-weight: bold; }\n"
           ".note { font-size: " + px(font * 0.85) + "px; fill: #505050; }\n"
           "]]></style>\n";
}

void drawLand(std::string& svg, const Chart& chart, const ReportStation& station, const LandOutlines& land) {
    svg += "<g class=\"land\">\n";
    for (const std::string& path : landPaths(chart, LandProjection(station.position), land)) {
        if (!path.empty()) svg += "<path d=\"" + path + "\"/>\n";
    }
    svg += "</g>\n";
}

void drawSpokesAndRings(std::string& svg, const MapSettings& settings, const Chart& chart, double font,
                        LabelPlacer& labelPlacer) {
    svg += "<g class=\"spokes\">\n";
    for (int bearing = 0; bearing < 360; bearing += 30) {
        const ChartPoint rim = chartPointOf(chart, bearing, HALF_CIRCUMFERENCE_MILES);
        svg += "<line x1=\"" + px(chart.centreX) + "\" y1=\"" + px(chart.centreY) + "\" x2=\"" + px(rim.x) +
               "\" y2=\"" + px(rim.y) + "\"/>\n";
    }
    svg += "</g>\n<g class=\"rings\">\n";
    const int step = settings.ringStep > 0 ? settings.ringStep
                                           : (settings.kilometres ? DEFAULT_RING_KILOMETRES : DEFAULT_RING_MILES);
    const double stepMiles = settings.kilometres ? step / KILOMETRES_PER_MILE : step;
    std::string labels;
    for (int k = 1; k * stepMiles < HALF_CIRCUMFERENCE_MILES; ++k) {
        const double r = k * stepMiles / HALF_CIRCUMFERENCE_MILES * chart.radius;
        svg += "<circle cx=\"" + px(chart.centreX) + "\" cy=\"" + px(chart.centreY) + "\" r=\"" + px(r) + "\"/>\n";
        static constexpr NumberMask WHOLE(DISTANCE_MASK);
        const std::string text =
            withoutPadding(formatMaskedNumber(WHOLE, static_cast<long>(k) * step)) + (settings.kilometres ? " km" : " mi");
        const double x = chart.centreX + font * 0.3;
        const double baseline = chart.centreY - r - font * 0.25;
        labels += "<text class=\"ring-label\" x=\"" + px(x) + "\" y=\"" + px(baseline) + "\">" + text + "</text>\n";
        labelPlacer.reserve({x, baseline - font * 0.85, x + text.size() * font * 0.55, baseline + font * 0.2});
    }
    svg += "</g>\n" + labels;
}

void drawRim(std::string& svg, const Chart& chart, double font, LabelPlacer& labelPlacer) {
    svg += "<circle class=\"rim\" cx=\"" + px(chart.centreX) + "\" cy=\"" + px(chart.centreY) + "\" r=\"" +
           px(chart.radius) + "\"/>\n<g class=\"ticks\">\n";
    std::string labels;
    for (int bearing = 0; bearing < 360; bearing += 10) {
        const double length = bearing % 30 == 0 ? font * 0.6 : font * 0.35;
        const double angle = bearing * RADIANS_PER_DEGREE;
        const double sine = std::sin(angle);
        const double cosine = std::cos(angle);
        const double inner = chart.radius;
        const double outer = chart.radius + length;
        svg += "<line x1=\"" + px(chart.centreX + inner * sine) + "\" y1=\"" + px(chart.centreY - inner * cosine) +
               "\" x2=\"" + px(chart.centreX + outer * sine) + "\" y2=\"" + px(chart.centreY - outer * cosine) + "\"/>\n";
        if (bearing % 30 == 0) {
            const double at = chart.radius + font * 1.4;
            const std::string text = std::to_string(bearing);
            const double x = chart.centreX + at * sine;
            const double baseline = chart.centreY - at * cosine + font * 0.35;
            labels += "<text class=\"bearing\" x=\"" + px(x) + "\" y=\"" + px(baseline) + "\">" + text + "</text>\n";
            const double half = text.size() * font * 0.3;
            labelPlacer.reserve({x - half, baseline - font * 0.9, x + half, baseline + font * 0.2});
        }
    }
    svg += "</g>\n" + labels;
}

// The listing line a dot's title reads as.
std::string cityTitle(const MapSettings& settings, const MapCity& city) {
    static constexpr NumberMask HEADING(HEADING_MASK);
    return xmlText(city.name) + ", " + xmlText(city.stateCountry) + ": " +
           withoutPadding(formatMaskedNumber(HEADING, city.beam.headingDeg)) + " degrees, " +
           distanceText(settings, city.beam.distanceMiles);
}

bool isPathCity(const MapSettings& settings, const MapCity& city) {
    return settings.hasPathPrefix && matchesPrefix(city.name, settings.pathPrefix);
}

void drawCities(std::string& svg, const MapSettings& settings, const Chart& chart, const std::vector<MapCity>& cities,
                LabelPlacer& labels) {
    // Dots are smaller on a crowded map, so that the land shows between them.
    const double dotRadius = std::max(1.0, settings.size / (cities.size() > 2000 ? 1000.0 : 400.0));
    std::string paths;
    std::string dots;
    std::string names;
    const auto addLabel = [&](const MapCity& city, const PlacedLabel& at, bool onPath) {
        names += std::string("<text") + (onPath ? " class=\"path-label\"" : "") + " x=\"" + px(at.x) + "\" y=\"" +
                 px(at.baseline) + "\">" + xmlText(city.name) + "</text>\n";
    };
    // Each city's place on the chart, worked out once.
    std::vector<ChartPoint> places;
    places.reserve(cities.size());
    for (const MapCity& city : cities) {
        const ChartPoint dot = chartPointOf(chart, city.beam);
        places.push_back(dot);
        labels.reserve({dot.x - dotRadius, dot.y - dotRadius, dot.x + dotRadius, dot.y + dotRadius});
    }
    // The paths' cities are named first, whatever they cover.
    for (std::size_t i = 0; i < cities.size(); ++i) {
        if (!isPathCity(settings, cities[i])) continue;
        const ChartPoint dot = places[i];
        paths += "<line x1=\"" + px(chart.centreX) + "\" y1=\"" + px(chart.centreY) + "\" x2=\"" + px(dot.x) +
                 "\" y2=\"" + px(dot.y) + "\"/>\n";
        const int columns = columnsOf(cities[i].name);
        const std::optional<PlacedLabel> free = labels.place(dot, columns);
        addLabel(cities[i], free ? *free : labels.placeAnyway(dot, columns), true);
    }
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const MapCity& city = cities[i];
        const ChartPoint dot = places[i];
        dots += "<circle class=\"city\" cx=\"" + px(dot.x) + "\" cy=\"" + px(dot.y) + "\" r=\"" + px(dotRadius) +
                "\"><title>" + cityTitle(settings, city) + "</title></circle>\n";
        if (isPathCity(settings, city)) continue;
        if (const std::optional<PlacedLabel> at = labels.place(dot, columnsOf(city.name))) addLabel(city, *at, false);
    }
    svg += "<g class=\"paths\">\n" + paths + "</g>\n<g class=\"cities\">\n" + dots + "</g>\n<g class=\"labels\">\n" +
           names + "</g>\n";
}

}  // namespace

std::string drawBeamMap(const MapSettings& settings, const ReportStation& station, const std::vector<MapCity>& cities,
                        const LandOutlines* land) {
    const Chart chart = chartOfSize(settings.size);
    const double size = settings.size;
    const double font = size / 80;
    const std::string title = "Beam map from " + stationText(station);
    std::string svg;
    svg.reserve(200000 + cities.size() * 160);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + px(size) + "\" height=\"" +
           px(size) + "\" viewBox=\"0 0 " + px(size) + " " + px(size) + "\">\n";
    svg += "<title>" + title + "</title>\n";
    svg += styleSheet(settings, font);
    svg += "<rect width=\"" + px(size) + "\" height=\"" + px(size) + "\" fill=\"#ffffff\"/>\n";
    svg += "<circle class=\"sea\" cx=\"" + px(chart.centreX) + "\" cy=\"" + px(chart.centreY) + "\" r=\"" +
           px(chart.radius) + "\"/>\n";
    if (land != nullptr) drawLand(svg, chart, station, *land);
    // Labels keep clear of the title, the notes, the rings' labels, the
    // station's mark and every dot.
    LabelPlacer labels(size, font * 0.85);
    drawSpokesAndRings(svg, settings, chart, font, labels);
    drawRim(svg, chart, font, labels);
    labels.reserve({0, 0, size, font * 2.2});
    labels.reserve({0, size - font * 1.6, size, size});
    labels.reserve({chart.centreX - font, chart.centreY - font, chart.centreX + font, chart.centreY + font});
    drawCities(svg, settings, chart, cities, labels);

    svg += "<circle class=\"station\" cx=\"" + px(chart.centreX) + "\" cy=\"" + px(chart.centreY) + "\" r=\"" +
           px(std::max(3.0, size / 200)) + "\"/>\n";
    svg += "<text class=\"title\" x=\"" + px(font * 0.8) + "\" y=\"" + px(font * 1.6) + "\">" + title + "</text>\n";
    svg += "<text class=\"note\" x=\"" + px(font * 0.8) + "\" y=\"" + px(size - font * 0.6) +
           "\">Azimuthal equidistant: headings from north, distances along the great circle; the rim is the "
           "antipode</text>\n";
    if (land != nullptr) {
        svg += "<text class=\"note\" x=\"" + px(size - font * 0.8) + "\" y=\"" + px(size - font * 0.6) +
               "\" text-anchor=\"end\">Land: Natural Earth</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace beamheading
