// The beam map's document: the dots where their headings and distances
// put them, the rim and the rings, the antipode and the pole, the paths.

#include "map/beam_map.h"

#include <cmath>
#include <cstring>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text_columns.h"
#include "datafiles/city_table.h"
#include "datafiles/real_file_system.h"
#include "map/font_metrics.h"
#include "map/label_placement.h"
#include "map/projection.h"
#include "map/svg_writer.h"
#include "numbers/number_text.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A circle element read back from the SVG text, in image pixels. A coordinate the element lacks is
// NaN, and the title is empty when it has none.
struct Circle {
    double x, y, r;
    std::string title;
};

// The space before the name keeps a search for "x" from matching inside "cx". An attribute that is
// absent or not a plain decimal gives NaN, which fails both EXPECT_EQ and EXPECT_NEAR, so a
// missing coordinate can't pass for a right one.
double attribute(const std::string& element, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(element, match, std::regex(" " + name + "=\"([-0-9.]+)\""))) return NAN;
    return std::stod(match[1]);
}

// Circles come back in document order, which lets the tests pair dot i with row i of the table.
// The class must be the element's first attribute.
std::vector<Circle> circlesOfClass(const std::string& svg, const std::string& name) {
    std::vector<Circle> circles;
    // Both forms match: self-closing, or with an optional title child. Group 3 is the title's
    // text; when it takes no part in the match it converts to an empty string.
    const std::regex circle("<circle class=\"" + name + "\"[^>]*?(/>|>(<title>([^<]*)</title>)?</circle>)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator(); ++it) {
        const std::string element = (*it)[0];
        circles.push_back({attribute(element, "cx"), attribute(element, "cy"), attribute(element, "r"), (*it)[3]});
    }
    return circles;
}

// How many times `pattern` matches in the text.
long countOf(const std::string& text, const std::string& pattern) {
    // The pattern is a regular expression, so its special characters need escaping, and matches
    // are counted without overlap.
    const std::regex expression(pattern);
    return std::distance(std::sregex_iterator(text.begin(), text.end(), expression), std::sregex_iterator());
}

// Latitude then longitude in degrees, with west positive: {40, 90} is 40 N, 90 W, and Sydney's
// eastern longitude is written -151.21.
const ReportStation SPRINGFIELD{"W9XYZ", {40, 90}};

// Rows are numbered from 1 in the order given, all with "Somewhere" as their country. Heading and
// distance are worked out here, so the station passed must be the one the map is then drawn from.
KeptRows citiesAt(const ReportStation& station, const std::vector<std::pair<std::string, GeoPosition>>& places) {
    KeptRows cities;
    const GreatCircleStation from(station.position);
    long number = 1;
    for (const auto& [name, position] : places)
        cities.add({number++, name, "Somewhere", position, greatCirclePath(from, position)});
    return cities;
}

TEST(BeamMap, DotsSitAtTheirHeadingAndDistanceFromTheCentre) {
    const KeptRows cities = citiesAt(SPRINGFIELD, {{"London", {51.5, 0.12}},
                                                   {"Sydney", {-33.87, -151.21}},
                                                   {"Lima", {-12.05, 77.03}},
                                                   {"Tokyo", {35.68, -139.77}},
                                                   {"Springfield", {40, 90}}});
    const std::string svg = drawBeamMap({}, SPRINGFIELD, cities, nullptr);
    const std::vector<Circle> rim = circlesOfClass(svg, "rim");
    // An ASSERT, because rim[0] is read from here on and an empty vector would be indexed out of
    // range.
    ASSERT_EQ(rim.size(), 1u);
    EXPECT_EQ(rim[0].x, 500);
    EXPECT_EQ(rim[0].y, 500);
    const std::vector<Circle> dots = circlesOfClass(svg, "city");
    // The loop below pairs dots and rows by index, so the counts must agree before it starts.
    ASSERT_EQ(dots.size(), cities.size());
    for (std::size_t i = 0; i < cities.size(); ++i) {
        // Heading h and distance d put a dot at (cx + r sin h, cy - r cos h),
        // r the distance over half the circumference (12,428.6 miles) times the rim's radius.
        const BeamRow city = cities.at(i);
        // London, for example: 4,124 / 12,428.64 x 440 gives r = 146.0, and a heading of 46.1
        // degrees puts the dot near (605.2, 398.8). The cosine is subtracted because y grows
        // downwards in the image.
        const double h = city.path.headingDeg * PI / 180;
        const double r = city.path.distanceMiles / 12428.64 * rim[0].r;
        EXPECT_NEAR(dots[i].x, 500 + r * std::sin(h), 0.5) << city.name;
        EXPECT_NEAR(dots[i].y, 500 - r * std::cos(h), 0.5) << city.name;
    }
    EXPECT_EQ(dots[0].title, "London, Somewhere: 46.1 degrees, 4,124 miles");
    // London lies north-east: right of the centre and above it.
    EXPECT_GT(dots[0].x, 500);
    EXPECT_LT(dots[0].y, 500);
    // Row 4 is Springfield itself. At distance 0 the heading drops out of the sum, so these
    // coordinates can be compared exactly.
    EXPECT_EQ(dots[4].x, 500);  // the station's own place is the centre
    EXPECT_EQ(dots[4].y, 500);
    EXPECT_THAT(svg, HasSubstr("<title>Beam map from W9XYZ at 40.0000 N, 90.0000 W, grid EN50aa</title>"));
    EXPECT_EQ(circlesOfClass(svg, "station").size(), 1u);
}

TEST(BeamMap, RingsEveryStepInMilesOrKilometresWithTheirLabels) {
    // Draws a map without cities and returns the ring labels' texts in the order they are written,
    // from the innermost ring outwards.
    const auto ringsOf = [](const MapSettings& settings) {
        const std::string svg = drawBeamMap(settings, SPRINGFIELD, {}, nullptr);
        std::vector<std::string> labels;
        const std::regex label("<text class=\"ring-label\"[^>]*>([^<]*)</text>");
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator(); ++it) {
            labels.push_back((*it)[1]);
        }
        return labels;
    };
    // The last ring is the last multiple of the step inside the rim: 12,000 miles fits within
    // 12,428.6, 14,000 doesn't.
    EXPECT_THAT(ringsOf({}),
                ::testing::ElementsAre("2,000 mi", "4,000 mi", "6,000 mi", "8,000 mi", "10,000 mi", "12,000 mi"));
    MapSettings km;
    km.kilometres = true;
    // The step in kilometres is its own round number, not 2,000 miles converted. The rim is at
    // about 20,002 km, so 18,000 is drawn and 21,000 isn't.
    EXPECT_THAT(ringsOf(km),
                ::testing::ElementsAre("3,000 km", "6,000 km", "9,000 km", "12,000 km", "15,000 km", "18,000 km"));
    MapSettings wide;
    wide.ringStep = 5000;
    // A step that is set replaces the default; the third ring, at 15,000 miles, would lie beyond
    // the rim.
    EXPECT_THAT(ringsOf(wide), ::testing::ElementsAre("5,000 mi", "10,000 mi"));

    // The 2,000-mile ring's radius, and the bearing scale's 36 ticks and 12 labels.
    const std::string svg = drawBeamMap({}, SPRINGFIELD, {}, nullptr);
    EXPECT_THAT(svg, HasSubstr("<circle cx=\"500.0\" cy=\"500.0\" r=\"70.8\"/>"));  // 2000 / 12428.6 x 440
    // 360 / 30 = 12 spokes and 360 / 5 = 72 ticks. A path's line to a city also begins "<line x1",
    // so this count holds only for settings that ask for no paths.
    EXPECT_EQ(countOf(svg, "<line x1"), 12 + 72);                                   // spokes, and ticks every 5 degrees
    // The closing quote in the pattern keeps the "bearing minor" labels out of this count. Of the
    // 36 multiples of ten, 12 are large and the other 24 small.
    EXPECT_EQ(countOf(svg, "<text class=\"bearing\""), 12);                         // large labels every 30 degrees
    EXPECT_EQ(countOf(svg, "<text class=\"bearing minor\""), 24);                   // and small ones between, every 10
    for (const char* bearing : {">0<", ">30<", ">90<", ">180<", ">330<", ">10<", ">350<"})
        EXPECT_THAT(svg, HasSubstr(bearing));
    // The bracket straight after the viewBox shows that no other attribute follows it.
    EXPECT_THAT(svg, HasSubstr("viewBox=\"0 0 1000.0 1000.0\">"));
    EXPECT_THAT(svg, Not(HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=")))
        << "no fixed size: a browser fits the map to its window";
}

// Out to a radius: the places inside at their distances on the nearer rim's
// scale, those beyond left out, a path to one beyond drawn to the rim.
TEST(BeamMap, ARadiusChartsTheStationsOwnPartOfTheWorld) {
    const KeptRows cities = citiesAt(SPRINGFIELD, {{"Chicago", {41.88, 87.63}}, {"London", {51.5, 0.12}}});
    MapSettings settings;
    settings.radiusMiles = 1000;
    settings.radiusText = "1,000 mi";
    settings.paths = {"london"};
    settings.longPath = true;
    const GreatCircleStation from(SPRINGFIELD.position);
    settings.qsos.push_back({greatCirclePath(from, {41.88, 87.63}), 0, "near QSO"});
    settings.qsos.push_back({greatCirclePath(from, {51.5, 0.12}), 0, "far QSO"});
    const std::string svg = drawBeamMap(settings, SPRINGFIELD, cities, nullptr);
    EXPECT_THAT(svg, HasSubstr("<title>Beam map from W9XYZ at 40.0000 N, 90.0000 W, grid EN50aa, out to 1,000 mi"));
    EXPECT_THAT(svg, HasSubstr("the rim is 1,000 mi away</text>"));
    const std::vector<Circle> dots = circlesOfClass(svg, "city");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_THAT(dots[0].title, HasSubstr("Chicago"));
    EXPECT_NEAR(std::hypot(dots[0].x - 500, dots[0].y - 500), cities.at(0).path.distanceMiles / 1000 * 440, 0.1);
    EXPECT_THAT(svg, HasSubstr("<title>near QSO</title>"));
    EXPECT_THAT(svg, Not(HasSubstr("far QSO")));
    // London's path to the rim, labelled; its long path only the leg away
    // from it (the long way comes back onto the chart only at London).
    const std::regex toLondon("<line x1=\"500.0\" y1=\"500.0\" x2=\"([-0-9.]+)\" y2=\"([-0-9.]+)\"><title>London ");
    std::smatch path;
    ASSERT_TRUE(std::regex_search(svg, path, toLondon));
    EXPECT_NEAR(std::hypot(std::stod(path[1]) - 500, std::stod(path[2]) - 500), 440, 0.1);
    EXPECT_THAT(svg, HasSubstr(">London 46.1\u00b0, 4,124 mi</text>"));
    EXPECT_EQ(countOf(svg, "<line class=\"long-path\""), 1);
    // Rings to fit: at most six, the roundest step.
    EXPECT_EQ(countOf(svg, "<text class=\"ring-label\""), 4);
    EXPECT_THAT(svg, HasSubstr(">800 mi</text>"));
    EXPECT_THAT(svg, HasSubstr("<circle cx=\"500.0\" cy=\"500.0\" r=\"88.0\"/>"));  // 200 / 1000 x 440
}

// At the antipode every heading is equally right, so only the distance from the centre is checked,
// not the side of the chart. The neighbours are 0.01 degree off, about 0.7 mile or 0.02 pixel,
// well within the tolerance.
TEST(BeamMap, TheAntipodeAndItsNeighboursSitOnTheRim) {
    const KeptRows cities =
        citiesAt(SPRINGFIELD, {{"Antipode", {-40, -90}}, {"Near it", {-39.99, -90}}, {"Near too", {-40, -89.99}}});
    const std::string svg = drawBeamMap({}, SPRINGFIELD, cities, nullptr);
    for (const Circle& dot : circlesOfClass(svg, "city")) {
        EXPECT_NEAR(std::hypot(dot.x - 500, dot.y - 500), 440, 0.5) << dot.title;
    }
}

// From the north pole every way is south, so the longitude alone decides the heading: 0 E must
// come out at 180 degrees and 90 E at 90. The equator is 90 of the 180 degrees to the antipode,
// hence 440 / 2 = 220 pixels and the 720 below.
TEST(BeamMap, FromThePoleTheMeridiansAreSpokes) {
    const ReportStation pole{"", {90, 0}};
    const KeptRows cities = citiesAt(pole, {{"Equator 0", {0, 0}}, {"Equator 90 E", {0, -90}}});
    const std::string svg = drawBeamMap({}, pole, cities, nullptr);
    const std::vector<Circle> dots = circlesOfClass(svg, "city");
    ASSERT_EQ(dots.size(), 2u);
    // A quarter of the way round: half the rim's radius from the centre.
    for (const Circle& dot : dots) EXPECT_NEAR(std::hypot(dot.x - 500, dot.y - 500), 220, 0.5) << dot.title;
    EXPECT_NEAR(dots[0].x, 500, 0.5);  // the prime meridian straight down
    EXPECT_NEAR(dots[0].y, 720, 0.5);
    EXPECT_NEAR(dots[1].x, 720, 0.5);  // 90 E to the right
    // With an empty call sign the title goes straight to the position, and a longitude of zero is
    // written as east.
    EXPECT_THAT(svg, HasSubstr("Beam map from 90.0000 N, 0.0000 E, grid JR09ax"));
}

TEST(BeamMap, AnEmptyTableDrawsTheChartAlone) {
    // Neither rows nor outlines: the table is empty and the last argument null, yet the rim must
    // still be drawn.
    const std::string svg = drawBeamMap({}, SPRINGFIELD, {}, nullptr);
    EXPECT_TRUE(circlesOfClass(svg, "city").empty());
    EXPECT_EQ(circlesOfClass(svg, "rim").size(), 1u);
    EXPECT_THAT(svg, Not(HasSubstr("class=\"land\"")));
    // "</svg>" and its newline are 7 characters, so the closing tag must be the last thing in the
    // text.
    EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

TEST(BeamMap, PathsGoToTheCitiesOfThePrefixAndNameThem) {
    KeptRows cities = citiesAt(SPRINGFIELD, {{"London", {51.5, 0.12}}, {"Lima", {-12.05, 77.03}}});
    // A crowd at London's place: its label is shown all the same.
    const BeamRow london = cities.at(0);
    for (int i = 0; i < 50; ++i) cities.add({3L + i, "Crowd", "X", london.position, london.path});
    MapSettings settings;
    settings.paths = {"lo"};
    const std::string svg = drawBeamMap(settings, SPRINGFIELD, cities, nullptr);
    const std::vector<Circle> dots = circlesOfClass(svg, "city");
    EXPECT_THAT(svg, HasSubstr("<line x1=\"500.0\" y1=\"500.0\" x2=\"" + fixedText(dots[0].x, 1) + "\" y2=\"" +
                               fixedText(dots[0].y, 1) + "\"><title>London 46.1\u00b0, 4,124 mi</title></line>"));
    EXPECT_THAT(svg, HasSubstr(">London 46.1\u00b0, 4,124 mi</text>"));
    EXPECT_THAT(svg, HasSubstr(">Lima</text>"));  // free to be named
    EXPECT_LE(countOf(svg, ">Crowd</text>"), 12);
}

TEST(BeamMap, EveryPathAskedForAndTheLongWayRound) {
    const KeptRows cities = citiesAt(SPRINGFIELD, {{"Tokyo", {35.68, -139.77}}, {"Sydney", {-33.87, -151.21}}});
    MapSettings settings;
    settings.paths = {"tokyo", "sydney"};  // folded, as the command hands them
    settings.longPath = true;
    const std::string svg = drawBeamMap(settings, SPRINGFIELD, cities, nullptr);
    EXPECT_THAT(svg, HasSubstr(">Tokyo 321.7\u00b0, 6,321 mi</text>"));
    EXPECT_THAT(svg, HasSubstr(">Sydney 256.9\u00b0, 9,090 mi</text>"));
    EXPECT_THAT(svg, HasSubstr(">Tokyo LP 141.7\u00b0, 18,536 mi</text>"));
    EXPECT_EQ(countOf(svg, "<line class=\"long-path\""), 4);
    // The long way starts away from Tokyo and ends on the rim opposite it,
    // where the path comes back onto the chart.
    const double h = cities.at(0).path.headingDeg * PI / 180;
    const std::regex longPath(
        "<line class=\"long-path\" x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"([-0-9.]+)\" "
        "y2=\"([-0-9.]+)\"><title>Tokyo LP ");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(svg, first, longPath));
    EXPECT_NEAR(std::stod(first[3]), 500 - 440 * std::sin(h), 0.1);
    EXPECT_NEAR(std::stod(first[4]), 500 + 440 * std::cos(h), 0.1);
    const std::string rest = first.suffix();
    std::smatch second;
    ASSERT_TRUE(std::regex_search(rest, second, longPath));
    EXPECT_NEAR(std::stod(second[1]), 500 + 440 * std::sin(h), 0.1);  // back from the rim at Tokyo's bearing
    EXPECT_NEAR(std::stod(second[2]), 500 - 440 * std::cos(h), 0.1);
}

TEST(BeamMap, LabelsGoByImportanceThenByRoom) {
    // Three places at one spot; the first label gets the best place, right of the dot.
    const auto firstNamed = [](const std::vector<std::pair<std::string, std::string>>& places,
                               std::vector<std::string> paths) {
        KeptRows cities;
        const GreatCircleStation from(SPRINGFIELD.position);
        long number = 1;
        for (const auto& [name, country] : places) {
            const GeoPosition position{51.5, 0.12};
            cities.add({number++, name, country, position, greatCirclePath(from, position)});
        }
        MapSettings settings;
        settings.paths = std::move(paths);
        const std::string svg = drawBeamMap(settings, SPRINGFIELD, cities, nullptr);
        std::smatch label;
        std::regex_search(svg, label, std::regex("<g class=\"labels\">\n<text[^>]*>([^< ]*)"));
        return label[1].str();
    };
    // A town of a country of one place, then a capital of a country of two.
    const std::vector<std::pair<std::string, std::string>> places{
        {"Town", "Smallland"}, {"Capital", "Bigland"}, {"Second", "Bigland"}};
    EXPECT_EQ(firstNamed(places, {}), "Capital");
    EXPECT_EQ(firstNamed(places, {"town"}), "Town");  // a path's place beats both
}

// The starter table as the map's rows, from a station.
KeptRows starterTableFrom(GeoPosition station) {
    RealFileSystem files(BEAMHEADING_DATA_DIR);
    RecordReader table = openCityTable(files);
    const GreatCircleStation from(station);
    KeptRows cities;
    // One record is reused for every row; its fields are passed on to the table before the next
    // read overwrites them.
    CityRecord city;
    for (long number = 1; !table.atEnd(); ++number) {
        readCity(table, city);
        const GeoPosition position{city.latitude, city.longitude};
        cities.add({number, city.name, city.stateCountry, position, greatCirclePath(from, position)});
    }
    return cities;
}

TEST(BeamMap, NoLabelCrossesTheRimADotOrAnotherLabel) {
    for (const GeoPosition station : {GeoPosition{41.71, 72.73}, GeoPosition{51.5, 0.1}, GeoPosition{-33.9, -151.2}}) {
        const std::string svg = drawBeamMap({}, {"", station}, starterTableFrom(station), nullptr);
        // The font size in pixels, 10.625 for this 1000-pixel image. It has to agree with the size
        // the map sets its labels in, or the boxes below would measure other text.
        const double font = 1000.0 / 80 * 0.85;
        std::vector<LabelBox> boxes;
        // Starts at the labels' group, so texts written before it aren't measured.
        const std::string labels = svg.substr(svg.find("<g class=\"labels\">"));
        const std::regex label("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\">([^<]*)</text>");
        for (auto it = std::sregex_iterator(labels.begin(), labels.end(), label); it != std::sregex_iterator(); ++it) {
            const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
            std::string text = (*it)[3];
            // Widths are measured on the characters as drawn, so an escape such as "&amp;" has to
            // count as one character and not five.
            for (const auto& [escaped, character] : {std::pair{"&amp;", "&"}, {"&apos;", "'"}, {"&quot;", "\""}}) {
                for (std::size_t at; (at = text.find(escaped)) != std::string::npos;)
                    text.replace(at, std::strlen(escaped), character);
            }
            // The text as DejaVu Sans draws it, less a rounding's tenth of a pixel.
            boxes.push_back(
                {x + 0.1, y - font * 0.8 + 0.1, x + textWidthInEms(text) * font - 0.1, y + font * 0.2 - 0.1});
        }
        // Keeps the checks below from passing merely because few or no labels were found.
        EXPECT_GT(boxes.size(), 100u) << station.latitude;
        const std::vector<Circle> dots = circlesOfClass(svg, "city");
        // Strict comparisons: boxes that only touch along an edge don't overlap.
        const auto overlap = [](const LabelBox& a, const LabelBox& b) {
            return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        };
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const LabelBox& box = boxes[i];
            // The larger offset on each axis gives the box's farthest corner from the centre; if
            // that is inside the rim, so is the whole box. For x 800 to 850 and y 600 to 610 it is
            // hypot(350, 110) = 367, under 440.
            const double dx = std::max(std::fabs(box.left - 500), std::fabs(box.right - 500));
            const double dy = std::max(std::fabs(box.top - 500), std::fabs(box.bottom - 500));
            EXPECT_LT(std::hypot(dx, dy), 440) << "a label crosses the rim, from " << station.latitude;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(overlap(box, boxes[j])) << i << " " << j;
            // Each dot is tested as the square around it, a little stricter than the circle
            // itself, and against every label, its own included.
            for (const Circle& dot : dots) {
                EXPECT_FALSE(
                    overlap(box, {dot.x - dot.r + 0.1, dot.y - dot.r + 0.1, dot.x + dot.r - 0.1, dot.y + dot.r - 0.1}));
            }
        }
    }
}

}  // namespace
}  // namespace beamheading
