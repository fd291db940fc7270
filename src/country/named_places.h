#pragma once
// Which place a word names, wherever an operator is asked for one (the
// desk's box and its turns, to, map --to):
// - a word with a digit is a position or a locator ("40N,90W", "FN31pr"),
//   else a call sign ("VK6ABC", "JA1ABC/P"): its entity;
// - a word without one is a city of the table first: those whose name, or
//   "name, state or country", is the word (case and accents folded as find
//   -i folds them), else those whose name begins so; and only then a prefix
//   the country file lists as a whole ("VK", "K"), said as such;
// - anything else names no place, and the answer says why.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "beam/beam.h"
#include "call_areas.h"
#include "country_file.h"
#include "places/kept_rows.h"

namespace beamheading {

enum class PlaceKind { Position, Locator, Call, Prefix, City };

struct NamedPlace {
    PlaceKind kind;
    std::string name;    // "Perth, Australia", "Australia", the position as typed
    std::string prefix;  // a call's or a prefix's entity's primary prefix; else empty
    GeoPosition position;
    const Entity* entity = nullptr;  // a call's or a prefix's
    const CallArea* area = nullptr;  // a call's area, where it has one (name is the area's)
};

struct PlacesNamed {
    std::vector<NamedPlace> places;  // the first `most` of them
    std::size_t count = 0;           // how many the word names in all
    std::string why;                 // when it names none
};

/// The places `word` names, the table's (`cities`, or none) and the country
/// file's (`country`, or none) looked at; a call at its area (`areas`, or
/// none: its entity's point) on the day `today` (YYYYMMDD).
PlacesNamed placesNamed(std::string_view word, const KeptRows* cities, const CountryFile* country, std::size_t most = 8,
                        const CallAreas* areas = nullptr, long today = 0);

/// How an answer says what the word was taken as: "prefix VK: Australia",
/// "VK6ABC: Australia", "Perth, Australia", "FN31pr".
std::string placeTitle(const NamedPlace& place, std::string_view word);

}  // namespace beamheading
