// Which place a word names: a position, a locator, a call, a city of the
// table, a prefix of the country file, in that order of asking, over a
// small table with two Perths and an accented name.

#include "country/named_places.h"

#include <gtest/gtest.h>

#include "country/country_file.h"

namespace beamheading {
namespace {

constexpr const char* COUNTRIES =
    "Australia:                30:  59:  OC:  -23.70:  -132.33:   -10.0:  VK:\n"
    "    AX,VK;\n"
    "Netherlands:              14:  27:  EU:   52.28:    -5.47:    -1.0:  PA:\n"
    "    PA,PB;\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
    "    JA;\n"
    "United States:            05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    K,W;\n";

KeptRows fixtureCities() {
    KeptRows cities;
    const struct {
        const char* name;
        const char* state;
        GeoPosition position;
    } rows[] = {
        {"London", "England", {51.5, 0.12}},  {"Perth", "Australia", {-31.95, -115.86}},
        {"Perth", "Scotland", {56.4, 3.43}},  {"São Paulo", "Brazil", {-23.55, 46.63}},
        {"Tokyo", "Japan", {35.68, -139.69}}, {"Londonderry", "Northern Ireland", {55.0, 7.32}},
    };
    long number = 1;
    for (const auto& row : rows) cities.add(BeamRow{number++, row.name, row.state, row.position, {}});
    return cities;
}

TEST(NamedPlaces, EachKindOfWordAsAnOperatorTypesIt) {
    const CountryFile country = parseCountryFile(COUNTRIES, "cty.dat");
    const KeptRows cities = fixtureCities();
    const struct {
        const char* word;
        std::size_t count;
        PlaceKind kind;
        const char* title;  // the first place's, as an answer says it; "" for none
    } cases[] = {
        {"London", 1, PlaceKind::City, "London, England"},  // named whole: not Londonderry too
        {"london", 1, PlaceKind::City, "London, England"},
        {"Lond", 2, PlaceKind::City, "London, England"},  // begun: both
        {"Perth", 2, PlaceKind::City, "Perth, Australia"},
        {"Perth, Australia", 1, PlaceKind::City, "Perth, Australia"},
        {"perth, scotland", 1, PlaceKind::City, "Perth, Scotland"},
        {"Sao Paulo", 1, PlaceKind::City, "São Paulo, Brazil"},
        {"SÃO PAULO", 1, PlaceKind::City, "São Paulo, Brazil"},
        {"Tokyo", 1, PlaceKind::City, "Tokyo, Japan"},  // never France's F prefix
        {"VK", 1, PlaceKind::Prefix, "prefix VK: Australia"},
        {"pa", 1, PlaceKind::Prefix, "prefix PA: Netherlands"},
        {"K", 1, PlaceKind::Prefix, "prefix K: United States"},
        {"VK6ABC", 1, PlaceKind::Call, "VK6ABC: Australia"},
        {"JA1ABC/P", 1, PlaceKind::Call, "JA1ABC/P: Japan"},
        {"FN31pr", 1, PlaceKind::Locator, "FN31pr"},
        {"40N,90W", 1, PlaceKind::Position, "40N,90W"},
        {"Cambridge", 0, PlaceKind::City, ""},  // no city so named, and no prefix CAMBRIDGE
        {"Moscow", 0, PlaceKind::City, ""},     // not M, the prefix of no entity here
        {"ZZ9ZZ", 0, PlaceKind::City, ""},      // a call of no entity
        {"12,34", 0, PlaceKind::City, ""},
        {"  ", 0, PlaceKind::City, ""},
    };
    for (const auto& c : cases) {
        const PlacesNamed answer = placesNamed(c.word, &cities, &country);
        EXPECT_EQ(answer.count, c.count) << c.word;
        if (c.count == 0) {
            EXPECT_TRUE(answer.places.empty()) << c.word;
            EXPECT_FALSE(answer.why.empty()) << c.word;
            continue;
        }
        ASSERT_FALSE(answer.places.empty()) << c.word;
        EXPECT_EQ(answer.places[0].kind, c.kind) << c.word;
        EXPECT_EQ(placeTitle(answer.places[0], c.word), c.title) << c.word;
    }
}

TEST(NamedPlaces, WhereTheWordLeadsAndHowManyAreListed) {
    const CountryFile country = parseCountryFile(COUNTRIES, "cty.dat");
    const KeptRows cities = fixtureCities();
    const PlacesNamed perth = placesNamed("Perth", &cities, &country);
    ASSERT_EQ(perth.places.size(), 2u);
    EXPECT_DOUBLE_EQ(perth.places[1].position.latitude, 56.4);
    EXPECT_EQ(placesNamed("L", &cities, &country, 1).places.size(), 1u);  // at most as many as asked
    EXPECT_EQ(placesNamed("L", &cities, &country, 1).count, 2u);
    const PlacesNamed call = placesNamed("VK6ABC", &cities, &country);
    EXPECT_DOUBLE_EQ(call.places[0].position.latitude, -23.70);
    EXPECT_EQ(call.places[0].prefix, "VK");
    // Without a table, a word without a digit can only be a prefix.
    EXPECT_EQ(placesNamed("Perth", nullptr, &country).count, 0u);
    EXPECT_EQ(placesNamed("VK", nullptr, &country).places[0].kind, PlaceKind::Prefix);
}

}  // namespace
}  // namespace beamheading
