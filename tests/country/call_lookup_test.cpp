// Which entity a call belongs to: exact entries, the longest prefix, the
// portable forms, the overrides, maritime mobile and a call of no entity;
// then real calls against the shipped file.

#include "country/call_lookup.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "country_fixture.h"

namespace beamheading {
namespace {

TEST(CallLookup, EveryRuleOnASmallFile) {
    const CountryFile file = parseCountryFile(testing::COUNTRY_FIXTURE, "cty.dat");
    const struct {
        const char* call;
        const char* entity;  // nullptr: none
        int cqZone;
    } cases[] = {
        {"EA1ABC", "Spain", 14},
        {"EA6ABC", "Balearic Islands", 14},  // the longest prefix
        {"ea6abc", "Balearic Islands", 14},  // case aside
        {"EA6XX/P", "Spain", 14},            // an exact entry beats any prefix
        {"K1ABC", "United States", 5},
        {"KH6XX", "Hawaii", 31},              // K vs KH6
        {"KL7XX", "Alaska", 1},               // KL vs KL7
        {"W6ABC", "United States", 3},        // a prefix's override
        {"W1AW", "United States", 4},         // an exact call's
        {"CT3/W1AW", "Madeira Islands", 33},  // PREFIX/CALL
        {"W1AW/KH6", "Hawaii", 31},           // CALL/PREFIX
        {"W1AW/4", "United States", 4},       // a call area keeps the home call
        {"W1AW/P", "United States", 4},
        {"EA1ABC/QRP", "Spain", 14},
        {"KH6ABC/W1AW", "United States", 4},  // both calls: the shorter part
        {"IT9ABC", nullptr, 0},               // Sicily counts in contests only: no DXCC entity of the file
        {"AM/W1AW", "Spain", 14},             // first, AM is a prefix (Spain's), not aeronautical mobile
        {"W1AW/MM", nullptr, 0},
        {"EA1ABC/AM", nullptr, 0},
        {"XZ1ZZ", nullptr, 0},
    };
    for (const auto& c : cases) {
        const CallEntity found = entityOfCall(file, c.call);
        if (c.entity == nullptr) {
            EXPECT_EQ(found.entity, nullptr) << c.call;
            continue;
        }
        ASSERT_NE(found.entity, nullptr) << c.call;
        EXPECT_EQ(found.entity->name, c.entity) << c.call;
        EXPECT_EQ(found.facts.cqZone, c.cqZone) << c.call;
    }
    EXPECT_EQ(entityOfCall(file, "W1AW/MM").matched, "maritime mobile");
    // With the contest entities: Sicily; and AM alone is Spain's prefix.
    EXPECT_EQ(entityOfCall(file, "IT9ABC", true).entity->name, "Sicily");
    EXPECT_EQ(entityOfCall(file, "AM").entity->name, "Spain");
    EXPECT_EQ(entityOfCall(file, "AM/DL1ABC").entity->name, "Spain");
    // A call listed under a DXCC entity and a contest one goes to each in its turn.
    const CountryFile both = parseCountryFile(
        testing::COUNTRY_FIXTURE + "Shetland:  14: 27: EU: 60.50: 1.50: 0.0: *EA/s:\n    =EA1ABC;\n", "cty.dat");
    EXPECT_EQ(entityOfCall(both, "EA1ABC").entity->name, "Spain");
    EXPECT_EQ(entityOfCall(both, "EA1ABC", true).entity->name, "Shetland");
    // A prefix longer than any a country has (a byte's count of them) is found as well.
    const std::string longPrefix = "KX" + std::string(300, 'Q');
    const CountryFile longOne = parseCountryFile(
        testing::COUNTRY_FIXTURE + "Long Island:  5: 8: NA: 40.80: 73.20: 5.0: KX:\n    " + longPrefix + ";\n",
        "cty.dat");
    EXPECT_EQ(entityOfCall(longOne, longPrefix + "1").entity->name, "Long Island");
    EXPECT_EQ(entityOfCall(longOne, "KX1").entity->name, "United States") << "shorter: K's";
    const CallEntity w1aw = entityOfCall(file, "W1AW");
    EXPECT_EQ(w1aw.facts.continent, "SA");
    EXPECT_DOUBLE_EQ(w1aw.facts.latitude, 41.71);
    EXPECT_DOUBLE_EQ(w1aw.facts.utcOffset, 4.0);
}

TEST(CallLookup, RealCallsOfTheShippedFile) {
    std::ifstream in(std::string(BEAMHEADING_DATA_DIR) + "/cty.dat", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const CountryFile file = parseCountryFile(text.str(), "cty.dat");
    const struct {
        const char* call;
        const char* prefix;
    } cases[] = {
        {"JA1ABC", "JA"},
        {"VP8", "VP8"},
        {"ZS6AAA", "ZS"},
        {"CT3/W1AW", "CT3"},
        {"W1AW/KH6", "KH6"},
        {"EA6AB", "EA6"},
        {"EA1AB", "EA"},
        {"KL7QQQ", "KL"},
        {"KL7AB", "K"} /* an exact entry of the file */,
        {"DL1ABC", "DL"},
        {"G4ABC", "G"},
        {"VK9XX", "VK9X"},
        {"=3D2C", "3D2/c"},
        {"9M6/LA6VM", "1S"},
        {"4U1UN", "4U1U"},
        // An exact entry of the whole call before any rule for its parts:
        // /MM that is the file's own, one under an entity for some contests
        // only (its DXCC entity answers), one before a call area is stripped.
        {"N2NL/MM", "K"},
        {"IT9CHU/J", "I"},
        {"TA1BX/2", "TA"},
    };
    for (const auto& c : cases) {
        const std::string call = c.call[0] == '=' ? c.call + 1 : c.call;
        const CallEntity found = entityOfCall(file, call);
        ASSERT_NE(found.entity, nullptr) << call;
        EXPECT_EQ(found.entity->primaryPrefix, c.prefix) << call;
    }
    EXPECT_EQ(entityOfCall(file, "N2NL/MM").facts.cqZone, 7);
    EXPECT_EQ(entityOfCall(file, "TA1BX/2", true).entity->primaryPrefix, "TA");
    EXPECT_EQ(entityOfCall(file, "IT9CHU/J", true).entity->name, "Sicily");
    // With the contest entities too, the home call's exact entry holds behind
    // a suffix that doesn't move it, before a contest prefix (TA1: European Turkey).
    for (const char* call : {"TC100AGE", "TC100AGE/P", "TC100AGE/7"}) {
        EXPECT_EQ(entityOfCall(file, call, true).entity->name, "Asiatic Turkey") << call;
    }
    EXPECT_EQ(entityOfCall(file, "TA1ABC", true).entity->name, "European Turkey");
}

}  // namespace
}  // namespace beamheading
