#pragma once
// The country file, cty.dat: the DXCC entities and the prefixes and call
// signs that belong to each (Jim Reisert AD1C's country files, the format of
// country-files.com, read by loggers of every kind).
//
// An entity is one line of eight fields, each ended by ":":
//   name: CQ zone: ITU zone: continent: latitude: longitude: UTC offset: primary prefix:
// latitude north positive, longitude WEST positive, the UTC offset in hours
// to add to the local time for UTC (5.0 for the east of the United States),
// and a "*" before the primary prefix for an entity that counts in some
// contests only, not for DXCC. Its prefixes follow on the next lines,
// separated by commas, the last ended by ";". A prefix that begins with "="
// is a whole call sign, matched exactly. After a prefix, each may override
// the entity's facts for the calls it matches: (n) the CQ zone, [n] the ITU
// zone, <lat/lon> the position, {XX} the continent, ~n~ the UTC offset.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace beamheading {

/// What the file says of an entity, or of one of its prefixes that
/// overrides some of it.
struct EntityFacts {
    int cqZone = 0;
    int ituZone = 0;
    std::string continent;  // AF, AN, AS, EU, NA, OC, SA
    double latitude = 0;    // degrees, north positive
    double longitude = 0;   // degrees, WEST positive
    double utcOffset = 0;   // hours to add to local time for UTC, as the file has it
};

struct Entity {
    std::string name;
    std::string primaryPrefix;  // without the "*"
    bool dxcc = true;           // false for an entity marked "*"
    EntityFacts facts;
};

/// One prefix or exact call of the file: its entity and its facts with the
/// overrides applied.
struct CountryPrefix {
    std::size_t entity;
    EntityFacts facts;
};

/// The prefixes and exact calls of one kind of entity.
struct PrefixTable {
    std::unordered_map<std::string, CountryPrefix> prefixes;    // by callKey
    std::unordered_map<std::string, CountryPrefix> exactCalls;  // by callKey, without the "="
    std::size_t longestPrefix = 0;
    // By a key's first two characters (pairOfCharacters), its longest
    // prefix of two or more that begins with them (UINT8_MAX for that long
    // or longer): a call is looked up at the lengths a prefix can have
    // (JA1ABC at "ja" alone, not at "ja1ab").
    std::array<std::uint8_t, 37 * 37> longestByFirstTwo{};
};

/// The index of a key's first two characters in longestByFirstTwo: a to
/// z, then 0 to 9, then any other character, for each.
std::size_t pairOfCharacters(char first, char second);

struct CountryFile {
    std::string name;     // the file it was read from, for messages
    std::string version;  // its VER entry ("VER20261222"), or empty
    std::vector<Entity> entities;
    // The DXCC entities' prefixes, and apart from them those of the entities
    // that count in some contests only ("*"): a call the file lists under
    // both belongs to each in its own table.
    PrefixTable dxccTable;
    PrefixTable contestTable;
};

/// The longest line the reader takes; a longer one is refused, so that a
/// file of anything stays in bounded memory.
inline constexpr std::size_t MOST_COUNTRY_LINE_BYTES = 1 << 20;
/// The largest file taken: the country file is a third of a megabyte.
inline constexpr std::size_t MOST_COUNTRY_FILE_BYTES = 16 << 20;

/// A call sign or prefix as the file's tables are keyed: letter case aside.
std::string callKey(std::string_view call);

/// The file's entities and prefixes. A fault throws FatalError naming the
/// file, the line and what is wrong.
CountryFile parseCountryFile(std::string_view text, const std::string& name);

}  // namespace beamheading
