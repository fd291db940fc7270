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

std::optional<CountryPrefix> longestPrefixOf(const CountryFile& file, std::string_view call, std::string& matched) {
    for (std::size_t length = std::min(call.size(), file.longestPrefix); length > 0; --length) {
        const auto found = file.prefixes.find(std::string(call.substr(0, length)));
        if (found != file.prefixes.end()) {
            matched = std::string(call.substr(0, length));
            return found->second;
        }
    }
    return std::nullopt;
}

CallEntity entityOf(const CountryFile& file, const CountryPrefix& prefix, std::string matched) {
    return {&file.entities[prefix.entity], prefix.facts, std::move(matched)};
}

}  // namespace

CallEntity entityOfCall(const CountryFile& file, std::string_view typed) {
    const std::string call = callKey(typed);
    if (const auto exact = file.exactCalls.find(call); exact != file.exactCalls.end()) {
        return entityOf(file, exact->second, std::string("=").append(call));
    }
    std::vector<std::string_view> parts;
    for (std::string_view rest = call; !rest.empty();) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part == "mm" || part == "am") {
            return {nullptr, {}, part == "mm" ? "maritime mobile" : "aeronautical mobile"};
        }
        if (!part.empty() && (parts.empty() || !addsNothing(part))) parts.push_back(part);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
    }
    if (parts.empty()) return {nullptr, {}, "no call sign"};
    std::string_view where = parts.front();
    if (parts.size() >= 2) {
        const std::string_view first = parts[0], second = parts[1];
        const bool firstIsCall = isCompleteCall(first), secondIsCall = isCompleteCall(second);
        if (firstIsCall != secondIsCall) {
            where = firstIsCall ? second : first;
        } else {
            where = second.size() < first.size() ? second : first;
        }
    }
    // The home call, or the part that is a call, may be an exact entry.
    if (const auto exact = file.exactCalls.find(std::string(where)); exact != file.exactCalls.end()) {
        return entityOf(file, exact->second, std::string("=").append(where));
    }
    std::string matched;
    if (const std::optional<CountryPrefix> prefix = longestPrefixOf(file, where, matched)) {
        return entityOf(file, *prefix, matched);
    }
    return {nullptr, {}, "no prefix of the country file"};
}

}  // namespace beamheading
