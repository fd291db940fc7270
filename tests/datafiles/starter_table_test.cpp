// The starter city table shipped with the program, made from GeoNames by
// tools/make_starter_table.py: the capitals and the cities of a million.

#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "datafiles/city_table.h"
#include "datafiles/real_file_system.h"

namespace beamheading {
namespace {

TEST(StarterTable, ReadsBackWholeWithEveryCityOnTheGlobe) {
    RealFileSystem files(BEAMHEADING_DATA_DIR);
    RecordReader table = openCityTable(files);
    CityRecord city;
    std::map<std::string, std::pair<float, float>> places;
    int cities = 0;
    while (!table.atEnd()) {
        readCity(table, city);
        ++cities;
        EXPECT_LE(std::fabs(city.latitude), 90.0f) << city.name;
        EXPECT_LE(std::fabs(city.longitude), 180.0f) << city.name;
        EXPECT_FALSE(city.name.empty());
        EXPECT_EQ(city.name.find('_'), std::string::npos) << city.name;
        places[city.name] = {city.latitude, city.longitude};
    }
    EXPECT_GE(cities, 450);
    EXPECT_LE(cities, 800);
    // Known places, longitude west positive: a capital of every continent,
    // and cities of a million.
    const struct {
        const char* name;
        float latitude, longitude;
    } known[] = {
        {"New York City", 40.71f, 74.01f}, {"London", 51.51f, 0.13f},         {"Tokyo", 35.69f, -139.69f},
        {"Sydney", -33.87f, -151.21f},     {"Buenos Aires", -34.61f, 58.38f}, {"Los Angeles", 34.05f, 118.24f},
        {"Canberra", -35.28f, -149.13f},   {"Ottawa", 45.42f, 75.70f},        {"Brasília", -15.78f, 47.93f},
        {"Nairobi", -1.29f, -36.82f},      {"New Delhi", 28.61f, -77.21f},    {"Wellington", -41.29f, -174.78f},
    };
    for (const auto& place : known) {
        ASSERT_EQ(places.count(place.name), 1u) << place.name;
        EXPECT_NEAR(places[place.name].first, place.latitude, 0.1) << place.name;
        EXPECT_NEAR(places[place.name].second, place.longitude, 0.1) << place.name;
    }
}

}  // namespace
}  // namespace beamheading
