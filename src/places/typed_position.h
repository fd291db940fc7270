#pragma once
// A position as an operator types it, in one text:
// - a Maidenhead locator of 2, 4, 6 or 8 characters, letters in either case
//   ("FN31pr"): the centre of that square;
// - latitude and longitude, each with its hemisphere letter (N, S, E, W in
//   either case, right after the number or after one blank), separated by a
//   comma or blanks, in either order: "40.5N,74W", "33.87S 151.21E". Each is
//   decimal degrees or degrees:minutes or degrees:minutes:seconds
//   ("40:30N,74:00:00W"); only the last part may have decimals, minutes and
//   seconds are below 60.
// Plain signed numbers ("40.5,-74") are refused: the data files count west
// as positive and most other tools east, and the letters leave no doubt.
// Latitudes beyond 90 and longitudes beyond 180 are refused.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "beam/beam.h"

namespace beamheading {

/// What a text says as a position: the position (longitude west positive,
/// as everywhere in the program), or why it names none.
struct DegreesAndMinutes {
    double degrees, minutes;  // both with the half's sign; seconds as a minute's part
};

struct PositionText {
    std::optional<GeoPosition> position;
    std::string why;         // what is wrong with it, without the text itself
    bool shapeless = false;  // not even shaped as a position: a call or a city, perhaps
    // Both halves typed with minutes ("33:52S,151:13E"): the latitude's and
    // the longitude's degrees and minutes, as the station's dialogue asks
    // for them (-33, -52 and -151, -13: longitude west positive).
    std::optional<std::pair<DegreesAndMinutes, DegreesAndMinutes>> minutesTyped;
};

PositionText readPosition(std::string_view text);

/// What a word that is no position may be: its digits, its letters, and
/// whether it is made of a call sign's characters alone (letters, digits,
/// '/'): "JA1ABC" and "VP8" call-like, "London" a name, "33.87S" neither.
struct WordShape {
    bool digit = false, letter = false, callLike = true;
};
WordShape wordShapeOf(std::string_view word);

}  // namespace beamheading
