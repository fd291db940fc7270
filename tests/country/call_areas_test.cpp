// A call's area: the pattern that says most about the call, its period,
// the parts of a portable call; then real calls against the shipped table,
// their areas as the source gives them (worked out from its rows by hand).

#include "country/call_areas.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "country_fixture.h"
#include "failure_of.h"

namespace beamheading {
namespace {

std::string shipped(const std::string& name) {
    std::ifstream in(std::string(BEAMHEADING_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture's United States (K, W, =W1AW) and Spain (EA).
constexpr const char* AREAS =
    "# a comment\n"
    "291|K|K W|USA|38|-97||||\n"
    "291|K|K6 W6|USA - CA|35.47|-119.33|3|6||\n"
    "291|K|W6[YZ]?? W6Z|USA - CA, club|36|-120|||2020-01-01|\n"
    "291|K|K1 W1|USA - New England|42.38|-71.67|5|8||2010-12-31\n"
    "281|EA|EA1|Spain, Galicia|42.88|-8.54||||\n";

TEST(CallAreas, ThePatternThatSaysMostOnItsDay) {
    const CountryFile file = parseCountryFile(testing::COUNTRY_FIXTURE, "cty.dat");
    std::string text = AREAS;
    const CallAreas table = parseCallAreas(text, "areas.dat");
    const struct {
        const char* call;
        long day;
        const char* area;  // "": the entity's point
    } cases[] = {
        {"W6ABC", 20270101, "USA - CA"},
        {"W6YAB", 20270101, "USA - CA, club"},  // W6[YZ]?? says more than W6
        {"W6YAB", 20190101, "USA - CA"},        // before the club's period
        {"W6Z", 20270101, "USA - CA, club"},    // as many fixed characters, and longer
        {"W1AW/6", 20270101, "USA - CA"},       // the sixth district
        {"KH6/W6ABC", 20270101, ""},            // Hawaii: no areas here
        {"K1ABC", 20100101, "USA - New England"},
        {"K1ABC", 20270101, "USA"},  // its period ended: the entity's own row
        {"N1ABC", 20270101, ""},     // an entity with areas, a call matching none
        {"EA1ABC", 20270101, "Spain, Galicia"},
        {"EA6ABC", 20270101, ""},  // Balearic Islands: no areas
    };
    for (const auto& c : cases) {
        const PlacedCall placed = placeCall(file, &table, c.call, c.day);
        ASSERT_NE(placed.found.entity, nullptr) << c.call;
        EXPECT_EQ(placed.area ? placed.area->name : "", c.area) << c.call << " on " << c.day;
    }
    // The area's position and zones replace the entity's; the country file's
    // own for a call (=W1AW(4)[7]<41.71/72.73>) stay.
    const PlacedCall w6 = placeCall(file, &table, "W6ABC", 20270101);
    EXPECT_DOUBLE_EQ(w6.found.facts.latitude, 35.47);
    EXPECT_DOUBLE_EQ(w6.found.facts.longitude, 119.33);  // west positive
    EXPECT_EQ(w6.found.facts.cqZone, 3);
    const PlacedCall w1aw = placeCall(file, &table, "W1AW", 20100101);
    EXPECT_EQ(w1aw.found.facts.cqZone, 4);
    EXPECT_DOUBLE_EQ(w1aw.found.facts.latitude, 41.71);
    // Without a table, the entity's point, as ever.
    EXPECT_DOUBLE_EQ(placeCall(file, nullptr, "W6ABC", 20270101).found.facts.latitude, 37.60);
}

TEST(CallAreas, ATableItCantReadIsSaidByLineAndField) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"291|K|K6|CA|35|-119|||", "areas.dat, line 1, the row: 9 fields, not 10"},
        {"291|K|K6[|CA|35|-119||||", "areas.dat, line 1, field 3 (patterns): can't read K6["},
        {"291|K|K6[Z-A]|CA|35|-119||||", "areas.dat, line 1, field 3 (patterns): can't read K6[Z-A]"},
        {"291|K|K6 K6/|CA|35|-119||||", "areas.dat, line 1, field 3 (patterns): can't read K6/"},
        {"291|K|K6|CA|35|-119|||||", "areas.dat, line 1, the row: 11 fields, not 10"},
        {"291|KKKKKKKKK|K6|CA|35|-119||||", "areas.dat, line 1, field 2 (prefix): not a prefix of 1 to 8 characters"},
        {"\n291|K|K6|CA|95|-119||||", "areas.dat, line 2, field 5 (latitude): not a latitude"},
        {"291|K|K6|CA|35|-119|0|||", "areas.dat, line 1, field 7 (CQ zone): not a zone"},
        {"291|K|K6|CA|35|-119|||2010-1-1|", "areas.dat, line 1, field 9 (from): not a date (2010-01-20)"},
    };
    for (const auto& c : cases) {
        const std::string fault = testing::failureOf<FatalError>([&] { parseCallAreas(c.text, "areas.dat"); });
        EXPECT_EQ(fault.substr(0, fault.find(';')), c.fault) << c.text;
    }
}

TEST(CallAreas, RealCallsAtTheirAreas) {
    const CountryFile file = parseCountryFile(shipped("cty.dat"), "cty.dat");
    const CallAreas table = parseCallAreas(shipped("areas.dat"), "areas.dat");
    const struct {
        const char* call;
        const char* area;
        double latitude, eastLongitude;
    } cases[] = {
        {"VK6AA", "Australia, Western Australia", -31.97, 115.82},
        {"VK2ABC", "Australia, New South Wales", -33.92, 151.17},
        {"W6XX", "USA - CA", 35.47, -119.33},
        {"K1ABC", "USA - CT,MA,ME,NH,RI,VT", 42.38, -71.67},
        {"KH6ABC", "Hawaii", 21.33, -157.84},
        {"VE3ABC", "Canada, Ontario", 43.8, -79.25},
        {"VE7ABC", "Canada, British Columbia", 49.53, -122.67},
        {"JA1ABC", "Japan (Kanto)", 35.7, 139.8},
        {"JA8ABC", "Japan (Hokkaido)", 43.06, 141.35},  // the source's Tokyo, mended to Sapporo
        {"PY2XX", "Brazil, Sao Paulo", -23.55, -46.63},
        {"UA9ABC", "Russia (Asiatic), Chelyabinskaya oblast'", 54.53, 60.33},
        {"UA0ABC", "Russia (Asiatic), Krasnoyarskiy kray", 59.88, 91.67},
        {"RA3ABC", "Russia (European), Gorod Moskva", 55.75, 37.62},
        {"ZS6ABC", "South Africa, Gauteng", -25.74, 28.2},
        {"LU1ABC", "Argentina, Buenos Aires", -34.61, -58.4},
        {"W1AW/6", "USA - CA", 35.47, -119.33},
        {"VK6/W1AW", "Australia, Western Australia", -31.97, 115.82},
        {"PY2/W1AW", "Brazil, Sao Paulo", -23.55, -46.63},  // a guest operator
    };
    for (const auto& c : cases) {
        const PlacedCall placed = placeCall(file, &table, c.call, 20270103);
        ASSERT_NE(placed.area, nullptr) << c.call;
        EXPECT_EQ(placed.area->name, c.area) << c.call;
        EXPECT_DOUBLE_EQ(placed.found.facts.latitude, c.latitude) << c.call;
        EXPECT_DOUBLE_EQ(-placed.found.facts.longitude, c.eastLongitude) << c.call;
    }
    EXPECT_EQ(placeCall(file, &table, "3B8AB", 20270103).area, nullptr) << "Mauritius has no areas";
}

}  // namespace
}  // namespace beamheading
