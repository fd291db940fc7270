/*
 * Works out which places a typed word names. A digit in the word decides the way: with one it is
 * read as a position or locator, then as a call; without one it is looked for among the cities,
 * then as a prefix. The answer holds the places, or the reason why there are none, and placeTitle
 * makes a heading from one of them.
 */
#include "named_places.h"

#include <algorithm>

#include "base/plain_numbers.h"
#include "base/search_fold.h"
#include "base/text_columns.h"
#include "beam/locator.h"
#include "call_lookup.h"
#include "places/typed_position.h"

namespace beamheading {

namespace {

bool hasDigit(std::string_view word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// found.entity must not be null. The position comes from the matched entry's facts, so an alias
// with its own <lat/lon> is placed there and not at the entity's centre. The place points into the
// CountryFile, which must outlive it.
NamedPlace entityPlace(PlaceKind kind, const CallEntity& found) {
    return {kind,
            found.entity->name,
            found.entity->primaryPrefix,
            {found.facts.latitude, found.facts.longitude},
            found.entity};
}

// The table's cities the word names: those it names whole, else those
// whose name begins so.
void citiesNamed(std::string_view word, const KeptRows& cities, std::size_t most, PlacesNamed& answer) {
    const std::string folded = foldForSearch(word);
    std::vector<std::size_t> whole, begun;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const BeamRow row = cities.at(i);
        const std::string name = foldForSearch(row.name);
        // A city can also be named with its state or country, as "name, state", the form in which
        // it is listed below.
        if (name == folded || (!row.stateCountry.empty() && name + ", " + foldForSearch(row.stateCountry) == folded)) {
            // Once a whole name has matched, names that merely begin so no longer matter, and
            // those gathered earlier are dropped below: for "York", a Yorktown found first gives
            // way to York.
            whole.push_back(i);
        } else if (whole.empty() && name.starts_with(folded)) {
            begun.push_back(i);
        }
    }
    const std::vector<std::size_t>& named = whole.empty() ? begun : whole;
    // Counts all the matches, while places holds at most `most` of them, so a caller can tell that
    // some were left out.
    answer.count = named.size();
    for (std::size_t k = 0; k < named.size() && k < most; ++k) {
        const BeamRow row = cities.at(named[k]);
        std::string name(row.name);
        if (!row.stateCountry.empty()) name += ", " + std::string(row.stateCountry);
        answer.places.push_back({PlaceKind::City, std::move(name), "", row.position, nullptr});
    }
}

}  // namespace

PlacesNamed placesNamed(std::string_view typed, const KeptRows* cities, const CountryFile* country, std::size_t most,
                        const CallAreas* areas, long today) {
    const std::string_view word = trimBlanks(typed);
    PlacesNamed answer;
    if (word.empty()) {
        answer.why = "give a call, prefix, locator, position or city";
        return answer;
    }
    const auto one = [&](NamedPlace place) {
        answer.places.push_back(std::move(place));
        answer.count = 1;
        return answer;
    };
    if (hasDigit(word)) {
        // Comes before the call because a locator such as JO62 is made of letters and digits and
        // would pass isCallSign too.
        if (const PositionText read = readPosition(word); read.position) {
            const PlaceKind kind = parseLocator(word) ? PlaceKind::Locator : PlaceKind::Position;
            return one({kind, std::string(word), "", *read.position, nullptr});
        }
        // A prefix with a digit, such as KH6, also takes this way and is then of kind Call.
        if (country != nullptr && isCallSign(word)) {
            const PlacedCall placed = placeCall(*country, areas, word, today);
            if (placed.found.entity != nullptr) {
                NamedPlace place = entityPlace(PlaceKind::Call, placed.found);
                if (placed.area != nullptr) {
                    // The call area gives a closer name than the entity; the position stays that
                    // of placed.found.
                    place.name = placed.area->name;
                    place.area = placed.area;
                }
                return one(std::move(place));
            }
            answer.why = "no entity of " + country->name + " for the call " + std::string(word);
            return answer;
        }
        answer.why = "no call, locator or position";
        return answer;
    }
    if (cities != nullptr) {
        citiesNamed(word, *cities, most, answer);
        if (answer.count > 0) return answer;
    }
    // The word has to be a whole prefix of the table. entityOfCall alone matches by the longest
    // beginning, so a misspelt city would turn into the country of its first letters.
    if (country != nullptr && isCallSign(word) && country->dxccTable.prefixes.contains(callKey(word))) {
        const CallEntity found = entityOfCall(*country, word);
        if (found.entity != nullptr) return one(entityPlace(PlaceKind::Prefix, found));
    }
    answer.why = cities != nullptr ? "no city of the table, nor a prefix" : "no prefix of the country file";
    return answer;
}

// Calls and prefixes are shown as typed, but in capitals, before the name: "kh6" gives "KH6:
// Hawaii". For the other kinds the name stands alone.
std::string placeTitle(const NamedPlace& place, std::string_view word) {
    const std::string call = upperAsciiText(trimBlanks(word));
    switch (place.kind) {
    case PlaceKind::Prefix: return "prefix " + call + ": " + place.name;
    case PlaceKind::Call: return call + ": " + place.name;
    default: return place.name;
    }
}

}  // namespace beamheading
