#include "call_lookup.h"

#include <vector>

namespace beamheading {

namespace {

// The parts of a portable call that say nothing of where it is.
bool addsNothing(std::string_view part) {
    for (const std::string_view modifier : {"p", "m", "a", "qrp", "qrpp", "lgt", "b"}) {
        if (part == modifier) return true;
    }
    return part.size() == 1 && part[0] >= '0' && part[0] <= '9';  // a call area
}

bool isLetter(char c) { return c >= 'a' && c <= 'z'; }

// A complete call sign: a prefix with a digit, then letters at the end
// ("w1aw", "ja1abc", "4x1aa"); "ct3", "kh6" and "dl" are prefixes.
bool isCompleteCall(std::string_view part) {
    const std::size_t lastDigit = part.find_last_of("0123456789");
    if (lastDigit == std::string_view::npos || lastDigit == 0 || lastDigit + 1 == part.size()) return false;
    for (std::size_t i = lastDigit + 1; i < part.size(); ++i) {
        if (!isLetter(part[i])) return false;
    }
    return true;
}

std::optional<CountryPrefix> longestPrefixOf(const PrefixTable& table, std::string_view call, std::string& matched) {
    std::size_t longest = std::min(call.size(), table.longestPrefix);
    if (longest >= 2) {
        // No prefix of two or more is longer than the longest of its first
        // two characters (UINT8_MAX: that long or longer).
        const std::size_t ofTheTwo = table.longestByFirstTwo[pairOfCharacters(call[0], call[1])];
        if (ofTheTwo < UINT8_MAX) longest = std::min(longest, std::max<std::size_t>(1, ofTheTwo));
    }
    for (std::size_t length = longest; length > 0; --length) {
        const auto found = table.prefixes.find(std::string(call.substr(0, length)));
        if (found != table.prefixes.end()) {
            matched = std::string(call.substr(0, length));
            return found->second;
        }
    }
    return std::nullopt;
}

CallEntity entityOf(const CountryFile& file, const CountryPrefix& prefix, std::string matched) {
    return {&file.entities[prefix.entity], prefix.facts, std::move(matched)};
}

// The call in one table, whose exact entries have no entry of the whole
// call: the part that says where as an exact entry (the home call, or the
// part that is a call), then that part's longest prefix.
std::optional<CallEntity> entityIn(const CountryFile& file, const PrefixTable& table, const std::string& call,
                                   std::string_view where) {
    if (where != call) {
        if (const auto exact = table.exactCalls.find(std::string(where)); exact != table.exactCalls.end()) {
            return entityOf(file, exact->second, std::string("=").append(where));
        }
    }
    std::string matched;
    if (const std::optional<CountryPrefix> prefix = longestPrefixOf(table, where, matched)) {
        return entityOf(file, *prefix, matched);
    }
    return std::nullopt;
}

// Of a call's parts, the one that says where it is: the one that is no
// complete call (VK6 of VK6/W1AW), else the shorter.
std::string_view wherePart(std::string_view first, std::string_view second) {
    if (second.empty()) return first;
    const bool firstIsCall = isCompleteCall(first), secondIsCall = isCompleteCall(second);
    if (firstIsCall != secondIsCall) return firstIsCall ? second : first;
    return second.size() < first.size() ? second : first;
}

}  // namespace

std::string callOfItsPlace(std::string_view typed) {
    // Most calls are of one part: the place is the call.
    if (typed.find('/') == std::string_view::npos) return callKey(typed);
    const std::string call = callKey(typed);
    std::string_view first, second;  // the first two parts that say something
    char district = 0;
    for (std::string_view rest = call; !rest.empty();) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!first.empty() && part.size() == 1 && part[0] >= '0' && part[0] <= '9') district = part[0];
        const bool saysSomething = !part.empty() && (first.empty() || !addsNothing(part));
        if (saysSomething && first.empty()) {
            first = part;
        } else if (saysSomething && second.empty()) {
            second = part;
        }
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    }
    if (first.empty()) return "";
    std::string where(wherePart(first, second));
    // W1AW/6: the sixth district's call, its prefix's digit changed.
    if (district != 0 && isCompleteCall(where)) where[where.find_last_of("0123456789")] = district;
    return where;
}

bool isCallSign(std::string_view text) {
    if (text.empty() || text.size() > 20) return false;
    for (const char c : callKey(text)) {
        if (!(isLetter(c) || (c >= '0' && c <= '9') || c == '/')) return false;
    }
    return true;
}

CallEntity entityOfCall(const CountryFile& file, std::string_view typed, bool contestEntities) {
    const std::string call = callKey(typed);
    // An exact entry of the whole call comes before every rule for its parts
    // (=N2NL/MM is the United States, =TA1BX/2 Asiatic Turkey).
    const auto exactIn = [&](const PrefixTable& table) -> std::optional<CallEntity> {
        const auto exact = table.exactCalls.find(call);
        if (exact == table.exactCalls.end()) return std::nullopt;
        return entityOf(file, exact->second, std::string("=").append(call));
    };
    if (contestEntities) {
        if (std::optional<CallEntity> found = exactIn(file.contestTable)) return *found;
    }
    if (std::optional<CallEntity> found = exactIn(file.dxccTable)) return *found;
    if (!contestEntities && file.contestTable.exactCalls.contains(call)) {
        // Exact under an entity for some contests only (=IT9CHU/J, Sicily):
        // the DXCC entity its call's prefix belongs to (Italy).
        const std::string home = call.substr(0, call.find('/'));
        std::string matched;
        if (const std::optional<CountryPrefix> prefix = longestPrefixOf(file.dxccTable, home, matched)) {
            return entityOf(file, *prefix, std::string("=").append(call));
        }
    }
    std::vector<std::string_view> parts;
    for (std::string_view rest = call; !rest.empty();) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        // /MM and /AM after the call; first or alone, MM and AM are prefixes (Scotland, Spain).
        if (!parts.empty() && (part == "mm" || part == "am")) {
            return {nullptr, {}, part == "mm" ? "maritime mobile" : "aeronautical mobile"};
        }
        if (!part.empty() && (parts.empty() || !addsNothing(part))) parts.push_back(part);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    }
    if (parts.empty()) return {nullptr, {}, "no call sign"};
    const std::string_view where = wherePart(parts[0], parts.size() > 1 ? parts[1] : std::string_view());
    if (contestEntities) {
        // The home call's exact entry holds behind a suffix that doesn't move
        // it (TC100AGE/P is Asiatic Turkey's =TC100AGE), before any contest prefix.
        if (const auto exact = file.dxccTable.exactCalls.find(std::string(where));
            exact != file.dxccTable.exactCalls.end() && !file.contestTable.exactCalls.contains(std::string(where))) {
            return entityOf(file, exact->second, std::string("=").append(where));
        }
        if (std::optional<CallEntity> found = entityIn(file, file.contestTable, call, where)) return *found;
    }
    if (std::optional<CallEntity> found = entityIn(file, file.dxccTable, call, where)) return *found;
    return {nullptr, {}, "no prefix of the country file"};
}

}  // namespace beamheading
