#include "call_areas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <tuple>

#include "base/fatal_error.h"
#include "sun/calendar.h"

namespace beamheading {

namespace {

constexpr std::uint64_t LETTERS = (std::uint64_t{1} << 26) - 1;
constexpr std::uint64_t DIGITS = ((std::uint64_t{1} << 10) - 1) << 26;
constexpr std::size_t MANY_PATTERNS = 16;       // an entity of more is indexed by its first characters
constexpr std::size_t TWO_KEYS = 36 * 36 + 36;  // two characters, or one
constexpr int MANY_BEGINNINGS = 100;            // a pattern of more is indexed by fewer characters

// The characters a set allows. Most sets are one character: those need no
// count (a count is a call of the C library's where the processor's own
// instruction may be missing).
int charactersOf(std::uint64_t set) { return (set & (set - 1)) == 0 ? (set != 0 ? 1 : 0) : std::popcount(set); }

// The bit of a character of a call, as callKey writes it; 0 for none.
std::uint64_t bitOf(char c) {
    if (c >= 'a' && c <= 'z') return std::uint64_t{1} << (c - 'a');
    if (c >= 'A' && c <= 'Z') return std::uint64_t{1} << (c - 'A');
    if (c >= '0' && c <= '9') return std::uint64_t{1} << (26 + (c - '0'));
    return 0;
}

// Reads one pattern into the table's sets: letters and digits as they
// are, [A-GIJK] one of those, @ a letter, # a digit, ? any; parts after "/"
// the call's later parts. False for one it can't read.
bool readPattern(std::string_view text, CallAreas& table, CallAreas::Pattern& pattern) {
    pattern.begin = static_cast<std::uint32_t>(table.sets.size());
    pattern.fixed = 0;
    pattern.parted = false;
    std::size_t partSize = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        std::uint64_t set = 0;
        bool fixed = true;
        if (c == '/') {
            if (partSize == 0) return false;
            table.sets.push_back(0);
            pattern.parted = true;
            partSize = 0;
            continue;
        } else if (c == '@') {
            set = LETTERS, fixed = false;
        } else if (c == '#') {
            set = DIGITS, fixed = false;
        } else if (c == '?') {
            set = LETTERS | DIGITS, fixed = false;
        } else if (c == '[') {
            const std::size_t end = text.find(']', at);
            if (end == std::string_view::npos || end == at + 1) return false;
            for (std::size_t i = at + 1; i < end; ++i) {
                if (i + 2 < end && text[i + 1] == '-') {
                    if (bitOf(text[i]) == 0 || bitOf(text[i + 2]) < bitOf(text[i])) return false;
                    for (std::uint64_t bit = bitOf(text[i]); bit <= bitOf(text[i + 2]); bit <<= 1) set |= bit;
                    i += 2;
                } else if (bitOf(text[i]) != 0) {
                    set |= bitOf(text[i]);
                } else {
                    return false;
                }
            }
            at = end;
        } else {
            set = bitOf(c);
            if (set == 0) return false;
        }
        table.sets.push_back(set);
        ++partSize;
        // A character as written says most, a set less, a wildcard nothing.
        pattern.fixed += fixed ? (c == '[' ? 1 : 2) : 0;
    }
    if (partSize == 0 || table.sets.size() - pattern.begin > UINT16_MAX) return false;
    pattern.size = static_cast<std::uint16_t>(table.sets.size() - pattern.begin);
    pattern.last = table.sets.back();
    return true;
}

// True when `text` begins with the sets (or is them, `whole`).
bool partMatches(const std::uint64_t* sets, std::size_t size, std::string_view text, bool whole) {
    if (text.size() < size || (whole && text.size() != size)) return false;
    for (std::size_t i = 0; i < size; ++i) {
        if ((sets[i] & bitOf(text[i])) == 0) return false;
    }
    return true;
}

// A call's place as the bits of its characters, found once for all the
// patterns it is tried against.
// Only the first `size` are set: a match reads no further.
struct PlaceBits {
    std::array<std::uint64_t, 24> bits;
    std::size_t size = 0;
    explicit PlaceBits(std::string_view place) : size(std::min(place.size(), bits.size())) {
        for (std::size_t i = 0; i < size; ++i) bits[i] = bitOf(place[i]);
    }
};

const CallAreas::EntityAreas* areasOf(const CallAreas& areas, std::uint64_t key) {
    const auto at = std::lower_bound(areas.entityKeys.begin(), areas.entityKeys.end(), key);
    if (at == areas.entityKeys.end() || *at != key) return nullptr;
    return &areas.entityAreas[static_cast<std::size_t>(at - areas.entityKeys.begin())];
}

// A pattern of one part is the beginning of the call's place (VK6 of
// VK6ABC, of VK6/W1AW); one of more parts matches the call's parts, its
// first as a beginning and the rest whole (K6@/ANT: K6ABC/ANT).
bool matches(const CallAreas& table, const CallAreas::Pattern& pattern, const PlaceBits& placeBits,
             std::string_view place, std::string_view call) {
    const std::uint64_t* sets = table.sets.data() + pattern.begin;
    if (!pattern.parted) {
        if (pattern.size > placeBits.size) return partMatches(sets, pattern.size, place, false);
        // Its last character first, without reading its sets: the patterns of
        // one region's districts (RA3A, RA3B...) differ there.
        if ((pattern.last & placeBits.bits[pattern.size - 1]) == 0) return false;
        for (std::size_t i = 0; i < pattern.size; ++i) {
            if ((sets[i] & placeBits.bits[i]) == 0) return false;
        }
        return true;
    }
    const std::uint64_t* const end = sets + pattern.size;
    std::size_t at = 0;
    for (bool first = true;; first = false) {
        const std::uint64_t* const partEnd = std::find(sets, end, std::uint64_t{0});
        if (at > call.size()) return false;
        const std::size_t slash = std::min(call.find('/', at), call.size());
        if (!partMatches(sets, static_cast<std::size_t>(partEnd - sets), call.substr(at, slash - at), !first))
            return false;
        if (partEnd == end) return slash == call.size();
        sets = partEnd + 1;
        at = slash + 1;
    }
}

// Sorts entries of a key (below 2^16) in the upper half and a rank in the
// lower by their keys, entries of one key kept in their order: a radix sort
// of the key's two bytes, as a sort of 40,000 entries would cost more than
// reading the whole table.
void sortByKey(std::vector<std::uint64_t>& entries) {
    std::vector<std::uint64_t> sorted(entries.size());
    for (int shift = 32; shift < 48; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (const std::uint64_t entry : entries) ++starts[((entry >> shift) & 0xff) + 1];
        for (std::size_t digit = 0; digit < 256; ++digit) starts[digit + 1] += starts[digit];
        for (const std::uint64_t entry : entries) sorted[starts[(entry >> shift) & 0xff]++] = entry;
        entries.swap(sorted);
    }
}

// The long lists of the first three characters by the fourth as well: a
// pattern in the bucket of each character its fourth set allows, or, where
// it says little or nothing there, in the last bucket, which every call's
// search looks at too. Each bucket keeps its list's order.
void indexByTheFourth(const CallAreas& table, CallAreas::EntityAreas& entity) {
    constexpr std::uint32_t BUCKETS = 37, ANY = 36;
    constexpr int FEW = 8;  // a fourth set of more characters says little
    const std::size_t lists = entity.threeKeys.size();
    entity.fourAt.assign(lists, CallAreas::NO_FOUR);
    for (std::size_t list = 0; list < lists; ++list) {
        const std::uint32_t begin = entity.threeStarts[list], end = entity.threeStarts[list + 1];
        if (end - begin <= MANY_PATTERNS) continue;
        const auto bucketsOf = [&](std::uint32_t index, const auto& take) {
            const CallAreas::Pattern& pattern = table.patterns[index];
            const std::uint64_t fourth = pattern.size > 3 ? table.sets[pattern.begin + 3] : 0;
            if (fourth == 0 || charactersOf(fourth) > FEW) return take(ANY);
            for (std::uint64_t bits = fourth; bits != 0; bits &= bits - 1)
                take(static_cast<std::uint32_t>(std::countr_zero(bits)));
        };
        const auto at = static_cast<std::uint32_t>(entity.fourStarts.size());
        entity.fourAt[list] = at;
        entity.fourStarts.resize(at + BUCKETS + 1, 0);
        for (std::uint32_t i = begin; i < end; ++i)
            bucketsOf(entity.byThree[i], [&](std::uint32_t bucket) { ++entity.fourStarts[at + bucket + 1]; });
        const auto base = static_cast<std::uint32_t>(entity.byFour.size());
        entity.fourStarts[at] = base;
        for (std::uint32_t bucket = 0; bucket < BUCKETS; ++bucket)
            entity.fourStarts[at + bucket + 1] += entity.fourStarts[at + bucket];
        entity.byFour.resize(entity.fourStarts[at + BUCKETS]);
        std::vector<std::uint32_t> filled(entity.fourStarts.begin() + at, entity.fourStarts.begin() + at + BUCKETS);
        for (std::uint32_t i = begin; i < end; ++i) {
            const std::uint32_t index = entity.byThree[i];
            bucketsOf(index, [&](std::uint32_t bucket) { entity.byFour[filled[bucket]++] = index; });
        }
    }
}

[[noreturn]] void refuse(const std::string& name, long line, std::string_view field, const std::string& why) {
    throw FatalError(name + ", line " + std::to_string(line) + ", " + std::string(field) + ": " + why +
                     ";\nmake it again with tools/make_call_areas.py, or give --areas=none");
}

long dayField(std::string_view text, const std::string& name, long line, std::string_view field) {
    if (text.empty()) return 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') refuse(name, line, field, "not a date (2010-01-20)");
    long day = 0;
    for (const char c : text) {
        if (c == '-') continue;
        if (c < '0' || c > '9') refuse(name, line, field, "not a date (2010-01-20)");
        day = day * 10 + (c - '0');
    }
    return day;
}

std::optional<double> numberOf(std::string_view text) {
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

CallAreas parseCallAreas(std::string_view text, const std::string& name) {
    CallAreas table;
    table.name = name;
    // Room for the table in the shipped one's proportions (a row in about
    // 80 bytes, a pattern in 40, a set in 4), so that nothing grows as it is
    // read; a table of other proportions grows as it needs.
    table.areas.reserve(text.size() / 64);
    table.patterns.reserve(text.size() / 32);
    table.sets.reserve(text.size() / 4);
    std::unordered_map<std::uint64_t, CallAreas::EntityAreas> byEntity;
    long line = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view row = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (row.empty() || row.front() == '#') continue;
        std::array<std::string_view, 10> fields;
        std::size_t count = 0;
        for (std::size_t from = 0;; ++count) {
            const std::size_t bar = row.find('|', from);
            if (count < fields.size()) fields[count] = row.substr(from, bar - from);
            if (bar == std::string_view::npos) break;
            from = bar + 1;
        }
        if (++count != fields.size()) refuse(name, line, "the row", std::to_string(count) + " fields, not 10");
        CallArea area;
        area.name = std::string(fields[3]);
        const std::optional<double> latitude = numberOf(fields[4]);
        const std::optional<double> longitude = numberOf(fields[5]);
        if (!latitude || *latitude < -90 || *latitude > 90) refuse(name, line, "field 5 (latitude)", "not a latitude");
        if (!longitude || *longitude < -180 || *longitude > 180)
            refuse(name, line, "field 6 (longitude)", "not a longitude");
        area.position = {*latitude, -*longitude};
        for (const auto& [field, zone, what] : {std::tuple{fields[6], &area.cqZone, "field 7 (CQ zone)"},
                                                std::tuple{fields[7], &area.ituZone, "field 8 (ITU zone)"}}) {
            if (field.empty()) continue;
            const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), *zone);
            if (error != std::errc() || stop != field.data() + field.size() || *zone < 1 || *zone > 90)
                refuse(name, line, what, "not a zone");
        }
        area.from = dayField(fields[8], name, line, "field 9 (from)");
        area.to = dayField(fields[9], name, line, "field 10 (to)");
        const auto areaIndex = static_cast<std::uint32_t>(table.areas.size());
        const std::uint64_t key = entityKey(fields[1]);
        if (key == 0) refuse(name, line, "field 2 (prefix)", "not a prefix of 1 to 8 characters");
        CallAreas::EntityAreas& entity = byEntity[key];
        const std::size_t before = entity.all.size();
        for (std::size_t from = 0; from < fields[2].size();) {
            const std::size_t blank = std::min(fields[2].find(' ', from), fields[2].size());
            const std::string_view written = fields[2].substr(from, blank - from);
            from = blank + 1;
            if (written.empty()) continue;
            CallAreas::Pattern pattern{};
            pattern.area = areaIndex;
            if (!readPattern(written, table, pattern))
                refuse(name, line, "field 3 (patterns)", "can't read " + std::string(written));
            entity.all.push_back(static_cast<std::uint32_t>(table.patterns.size()));
            table.patterns.push_back(pattern);
        }
        if (entity.all.size() == before) refuse(name, line, "field 3 (patterns)", "no pattern");
        table.areas.push_back(std::move(area));
    }
    // A handful of entities: found by a search of their keys in one array.
    for (const auto& keyed : byEntity) table.entityKeys.push_back(keyed.first);
    std::sort(table.entityKeys.begin(), table.entityKeys.end());
    table.entityAreas.reserve(table.entityKeys.size());
    for (const std::uint64_t key : table.entityKeys) table.entityAreas.push_back(std::move(byEntity[key]));
    for (CallAreas::EntityAreas& entity : table.entityAreas) {
        // Those that say most first; of two that say as much, the first in the file.
        std::stable_sort(entity.all.begin(), entity.all.end(), [&](std::uint32_t a, std::uint32_t b) {
            return table.patterns[a].fixed > table.patterns[b].fixed;
        });
        // A pattern of parts matches only a call of parts: apart, for the few.
        const auto parted = std::stable_partition(entity.all.begin(), entity.all.end(),
                                                  [&](std::uint32_t index) { return !table.patterns[index].parted; });
        entity.parted.assign(parted, entity.all.end());
        entity.all.erase(parted, entity.all.end());
        if (entity.all.size() <= MANY_PATTERNS) continue;
        // By the first three characters where a pattern's first three say
        // something and not too many calls' beginnings; else by the first
        // two on the same terms; else by the first alone.
        const auto eachKey = [&](std::uint32_t index, const auto& takeTwo, const auto& takeThree) {
            const CallAreas::Pattern& pattern = table.patterns[index];
            const std::uint64_t* sets = table.sets.data() + pattern.begin;
            const auto says = [&](std::size_t at) {
                return at < pattern.size && sets[at] != 0 && sets[at] != (LETTERS | DIGITS);
            };
            const int depth =
                !says(1) ? 1
                : !says(2) || charactersOf(sets[0]) * charactersOf(sets[1]) * charactersOf(sets[2]) > MANY_BEGINNINGS
                    ? 2
                    : 3;
            for (std::uint64_t a = sets[0]; a != 0; a &= a - 1) {
                const auto first = static_cast<std::uint32_t>(std::countr_zero(a));
                if (depth == 1) takeTwo(36 * 36 + first);
                for (std::uint64_t b = depth > 1 ? sets[1] : 0; b != 0; b &= b - 1) {
                    const auto two = first * 36 + static_cast<std::uint32_t>(std::countr_zero(b));
                    if (depth == 2) takeTwo(two);
                    for (std::uint64_t c = depth > 2 ? sets[2] : 0; c != 0; c &= c - 1) {
                        takeThree(two * 36 + static_cast<std::uint32_t>(std::countr_zero(c)));
                    }
                }
            }
        };
        // Counted first, then laid out in the order of `all`.
        entity.starts.assign(TWO_KEYS + 1, 0);
        for (const std::uint32_t index : entity.all)
            eachKey(
                index, [&](std::uint32_t key) { ++entity.starts[key + 1]; }, [](std::uint32_t) {});
        for (std::size_t key = 0; key < TWO_KEYS; ++key) entity.starts[key + 1] += entity.starts[key];
        entity.byTwo.resize(entity.starts[TWO_KEYS]);
        std::vector<std::uint32_t> filled(entity.starts.begin(), entity.starts.end() - 1);
        std::vector<std::uint64_t> byThree;  // a key, then the pattern's rank in `all`
        for (std::uint32_t rank = 0; rank < entity.all.size(); ++rank) {
            const std::uint32_t index = entity.all[rank];
            eachKey(
                index, [&](std::uint32_t key) { entity.byTwo[filled[key]++] = index; },
                [&](std::uint32_t key) { byThree.push_back(std::uint64_t{key} << 32 | rank); });
        }
        sortByKey(byThree);
        entity.byThree.reserve(byThree.size());
        for (std::size_t at = 0; at < byThree.size(); ++at) {
            const auto key = static_cast<std::uint32_t>(byThree[at] >> 32);
            if (at == 0 || key != entity.threeKeys.back()) {
                entity.threeKeys.push_back(key);
                entity.threeStarts.push_back(static_cast<std::uint32_t>(at));
            }
            entity.byThree.push_back(entity.all[static_cast<std::uint32_t>(byThree[at])]);
        }
        entity.threeStarts.push_back(static_cast<std::uint32_t>(byThree.size()));
        indexByTheFourth(table, entity);
    }
    return table;
}

const CallArea* areaOfCall(const CallAreas& areas, const CallEntity& found, std::string_view call, long yyyymmdd) {
    if (found.entity == nullptr) return nullptr;
    const CallAreas::EntityAreas* entity = areasOf(areas, entityKey(found.entity->primaryPrefix));
    if (entity == nullptr) return nullptr;
    const std::string place = callOfItsPlace(call);
    if (place.empty()) return nullptr;
    std::string whole;  // the whole call, for the patterns of parts alone
    const PlaceBits placeBits(place);
    // The first in a list that matches, in its period, says most of it.
    const auto firstMatch = [&](const std::uint32_t* begin, const std::uint32_t* end) -> const CallAreas::Pattern* {
        for (const std::uint32_t* index = begin; index != end; ++index) {
            const CallAreas::Pattern& pattern = areas.patterns[*index];
            if (!matches(areas, pattern, placeBits, place, whole)) continue;
            const CallArea& area = areas.areas[pattern.area];
            if ((area.from == 0 || yyyymmdd >= area.from) && (area.to == 0 || yyyymmdd <= area.to)) return &pattern;
        }
        return nullptr;
    };
    // Of the lists a call leads to, the match that says more; as much
    // said, the first in the file, as in one list.
    const CallAreas::Pattern* best = nullptr;
    const auto takeBest = [&](const std::vector<std::uint32_t>& list, std::size_t begin, std::size_t end) {
        const CallAreas::Pattern* match = firstMatch(list.data() + begin, list.data() + end);
        if (match != nullptr &&
            (best == nullptr || match->fixed > best->fixed || (match->fixed == best->fixed && match < best))) {
            best = match;
        }
    };
    const CallAreas::EntityAreas& of = *entity;
    if (of.starts.empty()) {
        takeBest(of.all, 0, of.all.size());
    } else {
        // The lists the call's first characters lead to.
        const std::uint64_t first = bitOf(place[0]), second = place.size() > 1 ? bitOf(place[1]) : 0;
        if (first != 0) {
            const auto at = static_cast<std::size_t>(std::countr_zero(first));
            takeBest(of.byTwo, of.starts[36 * 36 + at], of.starts[36 * 36 + at + 1]);
            if (second != 0) {
                const std::size_t key = at * 36 + static_cast<std::size_t>(std::countr_zero(second));
                takeBest(of.byTwo, of.starts[key], of.starts[key + 1]);
                const std::uint64_t third = place.size() > 2 ? bitOf(place[2]) : 0;
                const auto three =
                    static_cast<std::uint32_t>(key * 36) + static_cast<std::uint32_t>(std::countr_zero(third));
                const auto keyAt = std::lower_bound(of.threeKeys.begin(), of.threeKeys.end(), three);
                if (third != 0 && keyAt != of.threeKeys.end() && *keyAt == three) {
                    const auto list = static_cast<std::size_t>(keyAt - of.threeKeys.begin());
                    if (const std::uint32_t four = of.fourAt[list]; four != CallAreas::NO_FOUR) {
                        // The fourth character's bucket, and those that say nothing there.
                        const std::uint64_t fourth = place.size() > 3 ? bitOf(place[3]) : 0;
                        if (fourth != 0) {
                            const auto bucket = four + static_cast<std::uint32_t>(std::countr_zero(fourth));
                            takeBest(of.byFour, of.fourStarts[bucket], of.fourStarts[bucket + 1]);
                        }
                        takeBest(of.byFour, of.fourStarts[four + 36], of.fourStarts[four + 37]);
                    } else {
                        takeBest(of.byThree, of.threeStarts[list], of.threeStarts[list + 1]);
                    }
                }
            }
        }
    }
    if (!of.parted.empty() && call.find('/') != std::string_view::npos) {
        whole = callKey(call);
        takeBest(of.parted, 0, of.parted.size());
    }
    return best != nullptr ? &areas.areas[best->area] : nullptr;
}

PlacedCall placeCall(const CountryFile& file, const CallAreas* areas, std::string_view call, long yyyymmdd) {
    PlacedCall placed{entityOfCall(file, call), nullptr};
    if (areas == nullptr || placed.found.entity == nullptr) return placed;
    placed.area = areaOfCall(*areas, placed.found, call, yyyymmdd);
    if (placed.area != nullptr) moveToArea(placed.found, *placed.area);
    return placed;
}

void moveToArea(CallEntity& found, const CallArea& area) {
    EntityFacts& facts = found.facts;
    const EntityFacts& entity = found.entity->facts;
    // The country file's own rules for this call (W1AW's position and zones) come first.
    if (facts.latitude == entity.latitude && facts.longitude == entity.longitude) {
        facts.latitude = area.position.latitude;
        facts.longitude = area.position.longitude;
    }
    if (area.cqZone != 0 && facts.cqZone == entity.cqZone) facts.cqZone = area.cqZone;
    if (area.ituZone != 0 && facts.ituZone == entity.ituZone) facts.ituZone = area.ituZone;
}

bool hasAreas(const CallAreas& areas, const Entity& entity) {
    return areasOf(areas, entityKey(entity.primaryPrefix)) != nullptr;
}

std::uint64_t entityKey(std::string_view primaryPrefix) {
    if (primaryPrefix.empty() || primaryPrefix.size() > sizeof(std::uint64_t)) return 0;
    std::uint64_t key = 0;
    for (const char c : primaryPrefix) key = key << 8 | static_cast<unsigned char>(c);
    return key;
}

long dayNumberOf(std::int64_t utcSeconds) {
    const CivilDate date = civilDateOf(utcSeconds);
    return static_cast<long>(date.year * 10000 + date.month * 100 + date.day);
}

}  // namespace beamheading
