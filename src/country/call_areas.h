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
    // The patterns, each its parts ("K6@/ANT": two), each part a set of
    // characters a position: a bit for A to Z, then 0 to 9.
    struct Pattern {
        std::vector<std::vector<std::uint64_t>> parts;
        int fixed = 0;  // how much it says: 2 a character as written, 1 a set, 0 a wildcard
    };
    std::vector<Pattern> patterns;
};

struct CallAreas {
    std::string name;  // the file, for messages
    std::vector<CallArea> areas;
    // Each entity's patterns (by its primary prefix as the country file
    // writes it), those that say most first; an entity of many (Russia's
    // 2,500) also by the first two characters a call's place may begin
    // with (each of A to Z and 0 to 9: 36 x 36), so that a call looks at a
    // few of them.
    struct Candidate {
        std::size_t area, pattern;
    };
    struct EntityAreas {
        std::vector<Candidate> all;
        std::vector<std::vector<Candidate>> byTwo;  // empty for a few
    };
    std::unordered_map<std::string, EntityAreas> byEntity;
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

/// True when the entity has call areas in the table.
bool hasAreas(const CallAreas& areas, const Entity& entity);

/// The day a moment falls on, as YYYYMMDD (UTC).
long dayNumberOf(std::int64_t utcSeconds);

}  // namespace beamheading
