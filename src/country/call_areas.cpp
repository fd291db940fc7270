#include "call_areas.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <tuple>

#include "base/fatal_error.h"
#include "sun/calendar.h"

namespace beamheading {

namespace {

constexpr std::uint64_t LETTERS = (std::uint64_t{1} << 26) - 1;
constexpr std::uint64_t DIGITS = ((std::uint64_t{1} << 10) - 1) << 26;
constexpr std::size_t MANY_PATTERNS = 64;       // an entity of more is indexed by two characters
constexpr std::size_t TWO_KEYS = 36 * 36 + 36;  // two characters, or a place of one

// The bit of a character of a call, as callKey writes it; 0 for none.
std::uint64_t bitOf(char c) {
    if (c >= 'a' && c <= 'z') return std::uint64_t{1} << (c - 'a');
    if (c >= 'A' && c <= 'Z') return std::uint64_t{1} << (c - 'A');
    if (c >= '0' && c <= '9') return std::uint64_t{1} << (26 + (c - '0'));
    return 0;
}

// One pattern: letters and digits as they are, [A-GIJK] one of those, @ a
// letter, # a digit, ? any; parts after "/" the call's later parts.
std::optional<CallArea::Pattern> readPattern(std::string_view text) {
    CallArea::Pattern pattern;
    pattern.parts.emplace_back();
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        std::uint64_t set = 0;
        bool fixed = true;
        if (c == '/') {
            if (pattern.parts.back().empty()) return std::nullopt;
            pattern.parts.emplace_back();
            continue;
        } else if (c == '@') {
            set = LETTERS, fixed = false;
        } else if (c == '#') {
            set = DIGITS, fixed = false;
        } else if (c == '?') {
            set = LETTERS | DIGITS, fixed = false;
        } else if (c == '[') {
            const std::size_t end = text.find(']', at);
            if (end == std::string_view::npos || end == at + 1) return std::nullopt;
            for (std::size_t i = at + 1; i < end; ++i) {
                if (i + 2 < end && text[i + 1] == '-') {
                    if (bitOf(text[i]) == 0 || bitOf(text[i + 2]) < bitOf(text[i])) return std::nullopt;
                    for (std::uint64_t bit = bitOf(text[i]); bit <= bitOf(text[i + 2]); bit <<= 1) set |= bit;
                    i += 2;
                } else if (bitOf(text[i]) != 0) {
                    set |= bitOf(text[i]);
                } else {
                    return std::nullopt;
                }
            }
            at = end;
        } else {
            set = bitOf(c);
            if (set == 0) return std::nullopt;
        }
        pattern.parts.back().push_back(set);
        // A character as written says most, a set less, a wildcard nothing.
        pattern.fixed += fixed ? (c == '[' ? 1 : 2) : 0;
    }
    if (pattern.parts.back().empty()) return std::nullopt;
    return pattern;
}

bool partMatches(const std::vector<std::uint64_t>& part, std::string_view text, bool whole) {
    if (text.size() < part.size() || (whole && text.size() != part.size())) return false;
    for (std::size_t i = 0; i < part.size(); ++i) {
        if ((part[i] & bitOf(text[i])) == 0) return false;
    }
    return true;
}

// A pattern of one part is the beginning of the call's place (VK6 of
// VK6ABC, of VK6/W1AW); one of more parts matches the call's parts, its
// first as a beginning and the rest whole (K6@/ANT: K6ABC/ANT).
bool matches(const CallArea::Pattern& pattern, std::string_view place, std::string_view call) {
    if (pattern.parts.size() == 1) return partMatches(pattern.parts[0], place, false);
    std::size_t at = 0;
    for (std::size_t i = 0; i < pattern.parts.size(); ++i) {
        if (at > call.size()) return false;
        const std::size_t slash = call.find('/', at);
        const std::size_t end = slash == std::string_view::npos ? call.size() : slash;
        const bool last = i + 1 == pattern.parts.size();
        if (!partMatches(pattern.parts[i], call.substr(at, end - at), i > 0)) return false;
        if (last && end != call.size()) return false;
        at = end + 1;
    }
    return true;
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
    long line = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view row = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (row.empty() || row.front() == '#') continue;
        std::vector<std::string_view> fields;
        for (std::size_t from = 0;;) {
            const std::size_t bar = row.find('|', from);
            fields.push_back(row.substr(from, bar - from));
            if (bar == std::string_view::npos) break;
            from = bar + 1;
        }
        if (fields.size() != 10) refuse(name, line, "the row", std::to_string(fields.size()) + " fields, not 10");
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
        for (std::size_t from = 0; from < fields[2].size();) {
            const std::size_t blank = std::min(fields[2].find(' ', from), fields[2].size());
            const std::string_view written = fields[2].substr(from, blank - from);
            from = blank + 1;
            if (written.empty()) continue;
            std::optional<CallArea::Pattern> pattern = readPattern(written);
            if (!pattern) refuse(name, line, "field 3 (patterns)", "can't read " + std::string(written));
            area.patterns.push_back(std::move(*pattern));
        }
        if (area.patterns.empty()) refuse(name, line, "field 3 (patterns)", "no pattern");
        CallAreas::EntityAreas& entity = table.byEntity[std::string(fields[1])];
        for (std::size_t p = 0; p < area.patterns.size(); ++p) entity.all.push_back({table.areas.size(), p});
        table.areas.push_back(std::move(area));
    }
    for (auto& [prefix, entity] : table.byEntity) {
        // Those that say most first; of two that say as much, the first in the file.
        std::stable_sort(entity.all.begin(), entity.all.end(), [&](const auto& a, const auto& b) {
            return table.areas[a.area].patterns[a.pattern].fixed > table.areas[b.area].patterns[b.pattern].fixed;
        });
        if (entity.all.size() <= MANY_PATTERNS) continue;
        // By the first two characters; a pattern whose second is any one
        // (or that has one alone) by its first only, beside them.
        entity.byTwo.resize(TWO_KEYS);
        for (const CallAreas::Candidate& candidate : entity.all) {
            const std::vector<std::uint64_t>& first = table.areas[candidate.area].patterns[candidate.pattern].parts[0];
            const bool anySecond = first.size() == 1 || first[1] == (LETTERS | DIGITS);
            for (std::uint64_t a = first[0]; a != 0; a &= a - 1) {
                const int at = std::countr_zero(a);
                if (anySecond) {
                    entity.byTwo[static_cast<std::size_t>(36 * 36 + at)].push_back(candidate);
                    continue;
                }
                for (std::uint64_t b = first[1]; b != 0; b &= b - 1) {
                    entity.byTwo[static_cast<std::size_t>(at * 36 + std::countr_zero(b))].push_back(candidate);
                }
            }
        }
    }
    return table;
}

const CallArea* areaOfCall(const CallAreas& areas, const CallEntity& found, std::string_view call, long yyyymmdd) {
    if (found.entity == nullptr) return nullptr;
    const auto entity = areas.byEntity.find(found.entity->primaryPrefix);
    if (entity == areas.byEntity.end()) return nullptr;
    const std::string place = callOfItsPlace(call);
    if (place.empty()) return nullptr;
    const std::string whole = callKey(call);
    // The first in a list that matches, in its period, says most of it.
    const auto firstMatch = [&](const std::vector<CallAreas::Candidate>& candidates) -> const CallAreas::Candidate* {
        for (const CallAreas::Candidate& candidate : candidates) {
            const CallArea& area = areas.areas[candidate.area];
            if ((area.from != 0 && yyyymmdd < area.from) || (area.to != 0 && yyyymmdd > area.to)) continue;
            if (matches(area.patterns[candidate.pattern], place, whole)) return &candidate;
        }
        return nullptr;
    };
    const CallAreas::EntityAreas& of = entity->second;
    const CallAreas::Candidate* best = nullptr;
    if (of.byTwo.empty()) {
        best = firstMatch(of.all);
    } else {
        // Of the two lists the call's first characters lead to, the match that says more.
        const std::uint64_t first = bitOf(place[0]), second = place.size() > 1 ? bitOf(place[1]) : 0;
        if (first == 0) return nullptr;
        const int at = std::countr_zero(first);
        best = firstMatch(of.byTwo[static_cast<std::size_t>(36 * 36 + at)]);
        if (second != 0) {
            const CallAreas::Candidate* two =
                firstMatch(of.byTwo[static_cast<std::size_t>(at * 36 + std::countr_zero(second))]);
            const auto fixed = [&](const CallAreas::Candidate* c) {
                return areas.areas[c->area].patterns[c->pattern].fixed;
            };
            // As much said: the first in the file, as in one list.
            if (two != nullptr &&
                (best == nullptr || fixed(two) > fixed(best) ||
                 (fixed(two) == fixed(best) &&
                  (two->area < best->area || (two->area == best->area && two->pattern < best->pattern))))) {
                best = two;
            }
        }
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

bool hasAreas(const CallAreas& areas, const Entity& entity) { return areas.byEntity.contains(entity.primaryPrefix); }

long dayNumberOf(std::int64_t utcSeconds) {
    const std::string date = dateText(utcSeconds);  // "2026-12-22"
    long day = 0;
    for (const char c : date) {
        if (c >= '0' && c <= '9') day = day * 10 + (c - '0');
    }
    return day;
}

}  // namespace beamheading
