// The starter city table shipped with the program, made from the time zone
// database by tools/make_starter_table.py.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "city_table.h"
#include "real_file_system.h"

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
    EXPECT_GT(cities, 250);
    // Known places, longitude west positive.
    const struct {
        const char* name;
        float latitude, longitude;
    } known[] = {
        {"New York", 40.71f, 74.01f}, {"London", 51.51f, 0.13f},      {"Tokyo", 35.65f, -139.74f},
        {"Sydney", -33.87f, -151.22f}, {"Buenos Aires", -34.6f, 58.45f}, {"Los Angeles", 34.05f, 118.24f},
    };
    for (const auto& place : known) {
        ASSERT_EQ(places.count(place.name), 1u) << place.name;
        EXPECT_NEAR(places[place.name].first, place.latitude, 0.1) << place.name;
        EXPECT_NEAR(places[place.name].second, place.longitude, 0.1) << place.name;
    }
}

}  // namespace
}  // namespace beamheading
