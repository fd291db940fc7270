// The country file's reader: entities, prefixes and their overrides, the
// faults it names, the shipped copy and Debian's.

#include "country/country_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "country_fixture.h"
#include "failure_of.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;

// Entities keep the order of the file, so they can be picked by index: 2 is the United States, 6
// the contest-only one.
TEST(CountryFile, ReadsEntitiesPrefixesAndOverrides) {
    const CountryFile file = parseCountryFile(testing::COUNTRY_FIXTURE, "cty.dat");
    ASSERT_EQ(file.entities.size(), 7u);
    const Entity& usa = file.entities[2];
    EXPECT_EQ(usa.name, "United States");
    EXPECT_EQ(usa.primaryPrefix, "K");
    EXPECT_EQ(usa.facts.cqZone, 5);
    EXPECT_EQ(usa.facts.ituZone, 8);
    EXPECT_EQ(usa.facts.continent, "NA");
    EXPECT_DOUBLE_EQ(usa.facts.latitude, 37.60);
    EXPECT_DOUBLE_EQ(usa.facts.longitude, 91.87);  // west positive, as the file has it
    EXPECT_DOUBLE_EQ(usa.facts.utcOffset, 5.0);
    EXPECT_TRUE(usa.dxcc);
    EXPECT_FALSE(file.entities[6].dxcc) << "a '*' entity counts in some contests only";
    EXPECT_EQ(file.entities[6].primaryPrefix, "IT9");
    // The tables are keyed in lower case, though the calls are written in capitals.
    const CountryPrefix& w1aw = file.dxccTable.exactCalls.at("w1aw");
    // A table entry refers to its entity by its index in file.entities.
    EXPECT_EQ(w1aw.entity, 2u);
    // This call overrides every fact of its entity: zones 5 and 8 become 4 and 7, NA becomes SA,
    // the offset 5.0 becomes 4.0, and the position changes as well.
    EXPECT_EQ(w1aw.facts.cqZone, 4);
    EXPECT_EQ(w1aw.facts.ituZone, 7);
    EXPECT_DOUBLE_EQ(w1aw.facts.latitude, 41.71);
    EXPECT_DOUBLE_EQ(w1aw.facts.longitude, 72.73);
    EXPECT_EQ(w1aw.facts.continent, "SA");
    EXPECT_DOUBLE_EQ(w1aw.facts.utcOffset, 4.0);
    // Here the zone is overridden, 5 to 3, while the latitude is still the one of the United
    // States.
    EXPECT_EQ(file.dxccTable.prefixes.at("w6").facts.cqZone, 3);
    EXPECT_EQ(file.dxccTable.prefixes.at("w6").facts.latitude, usa.facts.latitude) << "what is not overridden stays";
    EXPECT_EQ(file.dxccTable.longestPrefix, 3u);
}

TEST(CountryFile, FaultsNameTheFileTheLineAndWhat) {
    const std::string entity = "Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA:\n";
    const struct {
        std::string text;
        std::string fault;
    } cases[] = {
        {"Spain: 14: 37: EU: 40.32: 3.43: -1.0:\n    EA;\n", "line 1: an entity's line needs eight fields"},
        {"Spain: 41: 37: EU: 40.32: 3.43: -1.0: EA:\n    EA;\n", "line 1: the CQ zone '41' is not a zone from 1 to 40"},
        {"Spain: 14: 37: EU: north: 3.43: -1.0: EA:\n    EA;\n", "line 1: the latitude 'north' is not a number"},
        {entity + "    EA,EB\n", "line 2: the file ends before the ';'"},
        {entity + "    EA(14;\n", "line 2: an override '(14' is never closed"},
        {entity + "    EA%;\n", "line 2: 'EA%' is not a prefix"},
        {entity + "    EA(14)x;\n", "line 2: after the prefix 'ea', 'x' is not an override"},
        {entity + "    EA,\n" + entity, "line 3: an entity's line before the ';'"},
        {entity + "    " + std::string(2 << 20, 'E') + ";\n", "line 2: the line is longer than 1 MiB"},
        {"", "line 0: the file holds no entity"},
    };
    for (const auto& c : cases) {
        // The file name passed to the parser must come back at the front of the message, so it is
        // added to each expected fault here.
        EXPECT_THAT(testing::failureOf([&] { parseCountryFile(c.text, "cty.dat"); }), HasSubstr("cty.dat, " + c.fault))
            << c.fault;
    }
}

std::string fileText(const std::string& path) {
    // Binary mode hands the parser the line ends just as the file has them.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    // A file that can't be opened gives an empty string, which the parser reports as holding no
    // entity.
    all << in.rdbuf();
    return all.str();
}

TEST(CountryFile, TheShippedCopyAndDebiansReadWhole) {
    for (const std::string& path :
         {std::string(BEAMHEADING_DATA_DIR) + "/cty.dat", std::string("/usr/share/hamradio-files/cty.dat")}) {
        // A copy that is not installed is mentioned and passed over, so the test also runs on
        // machines without the package.
        if (!std::filesystem::exists(path)) {
            std::cout << "not installed: " << path << "\n";
            continue;
        }
        // A fault anywhere in the file throws, so getting past this call already means that the
        // whole text was accepted.
        const CountryFile file = parseCountryFile(fileText(path), path);
        // Lower bounds rather than exact counts, because the copies may differ and the data
        // changes between releases; they still catch a reader that drops much of the file.
        EXPECT_GT(file.entities.size(), 340u) << path;
        EXPECT_GT(file.dxccTable.prefixes.size(), 1000u) << path;
        EXPECT_GT(file.dxccTable.exactCalls.size(), 1000u) << path;
    }
}

}  // namespace
}  // namespace beamheading
