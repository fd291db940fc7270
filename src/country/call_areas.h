#pragma once
// The call areas of the DXCC entities (data/areas.dat, docs/formats.md):
// the districts a country's calls are numbered by, each with its position
// and zones, so that a call's beam goes to its area (VK6: Western
// Australia) and not to the middle of its country.
//
// A call's place: its entity by the country file, as ever; then, among that
// entity's areas, the one whose pattern the call matches, the pattern with
// the most fixed characters winning, a row out of its period left out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "beam/beam.h"
#include "call_lookup.h"
#include "country_file.h"

namespace beamheading {

/// The table the program ships, beside the country file.
inline constexpr const char* CALL_AREAS_FILE = "areas.dat";

struct CallArea {
    std::string name;      // "Australia, Western Australia"
    GeoPosition position;  // longitude west positive, as everywhere
    int cqZone = 0, ituZone = 0;
    long from = 0, to = 0;  // the period it holds in, as YYYYMMDD; 0: open
};

struct CallAreas {
    std::string name;  // the file, for messages
    std::vector<CallArea> areas;
    // Every area's patterns, in the file's order. A pattern's characters
    // are sets laid end to end in `sets`, a bit for each of A to Z, then 0
    // to 9; a 0 stands where a "/" parts it ("K6@/ANT": K, 6, @, 0, A, N, T).
    struct Pattern {
        std::uint32_t area;
        std::uint32_t begin;  // its first set
        std::uint16_t size;   // its sets, the parts' 0s among them
        std::uint16_t fixed;  // how much it says: 2 a character as written, 1 a set, 0 a wildcard
        bool parted;          // more than one part
        std::uint64_t last;   // its last set: of a list of one region's, what tells them apart
    };
    std::vector<std::uint64_t> sets;
    std::vector<Pattern> patterns;
    // Each entity's patterns (by entityKey of its primary prefix as the
    // country file writes it), those that say most first. Those of more than one part,
    // which only a call of parts can match, stand apart. An entity of many
    // (Russia's 2,500) has them also by the first characters a call's place
    // may begin with, so that a call looks at a few of them: by the first
    // two (each of A to Z and 0 to 9: 36 x 36 keys, then 36 for a pattern
    // whose second says nothing), key k's from byTwo[starts[k]] to
    // byTwo[starts[k + 1]]; by the first three, for the keys the patterns
    // have (threeKeys, ascending), the list i's from byThree[threeStarts[i]]
    // to byThree[threeStarts[i + 1]]. A pattern is in one list of each
    // beginning it allows.
    struct EntityAreas {
        std::vector<std::uint32_t> all, parted;
        std::vector<std::uint32_t> starts, byTwo;  // starts empty for a few
        std::vector<std::uint32_t> threeKeys, threeStarts, byThree;
        // A long list of the first three (Russia's UA9: its oblasts by the
        // letter after the digit) also by the fourth character: list i's
        // 37 buckets (A to Z, 0 to 9, then those that say nothing there)
        // start at fourStarts[fourAt[i]], the bucket b's from
        // byFour[fourStarts[fourAt[i] + b]] to the next; NO_FOUR: none.
        std::vector<std::uint32_t> fourAt, fourStarts, byFour;
    };
    static constexpr std::uint32_t NO_FOUR = UINT32_MAX;
    // By entity: the keys ascending, each one's areas at the same place.
    std::vector<std::uint64_t> entityKeys;
    std::vector<EntityAreas> entityAreas;
};

/// The table's text; a line it can't read throws FatalError naming the
/// file, the line and the field.
CallAreas parseCallAreas(std::string_view text, const std::string& name);

/// The area of `call`, an entity's call (found), on the day `yyyymmdd`;
/// nothing when the entity has no areas or the call matches none.
const CallArea* areaOfCall(const CallAreas& areas, const CallEntity& found, std::string_view call, long yyyymmdd);

/// The call's entity and place: its area's position (and zones, where the
/// country file's rules give none of their own) in place of the entity's,
/// where it has one.
struct PlacedCall {
    CallEntity found;
    const CallArea* area = nullptr;
};
PlacedCall placeCall(const CountryFile& file, const CallAreas* areas, std::string_view call, long yyyymmdd);
/// The same for an entity found already.
void moveToArea(CallEntity& found, const CallArea& area);

/// A primary prefix of up to 8 characters as one number (its bytes); 0 for
/// a longer one, which has no areas.
std::uint64_t entityKey(std::string_view primaryPrefix);

/// True when the entity has call areas in the table.
bool hasAreas(const CallAreas& areas, const Entity& entity);

/// The day a moment falls on, as YYYYMMDD (UTC).
long dayNumberOf(std::int64_t utcSeconds);

}  // namespace beamheading
