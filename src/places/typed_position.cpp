#include "typed_position.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "base/plain_numbers.h"
#include "base/text_columns.h"
#include "beam/locator.h"

namespace beamheading {

namespace {

// One half of a position as typed: its number ("40:30", "-74.5") and its
// hemisphere letter, upper case, or 0 when it has none.
struct Half {
    std::string_view number;
    char hemisphere = 0;
};

PositionText refused(std::string why, bool shapeless = false) { return {std::nullopt, std::move(why), shapeless, {}}; }

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == ':' || c == '-' || c == '+'; }

char hemisphereOf(char c) {
    switch (lowerAscii(c)) {
    case 'n': return 'N';
    case 's': return 'S';
    case 'e': return 'E';
    case 'w': return 'W';
    default: return 0;
    }
}

// The halves of the text: each a number, then blanks, then a letter, the two
// separated by one comma or by blanks. Nothing when the text isn't so made.
std::optional<std::vector<Half>> splitHalves(std::string_view text) {
    std::vector<Half> halves;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && isBlank(text[at])) ++at;
    };
    for (skipBlanks(); at < text.size(); skipBlanks()) {
        if (halves.size() == 1 && text[at] == ',') {
            ++at;
            skipBlanks();
        }
        const std::size_t start = at;
        while (at < text.size() && isNumberChar(text[at])) ++at;
        if (at == start) return std::nullopt;
        Half half{text.substr(start, at - start)};
        skipBlanks();
        if (at < text.size() && hemisphereOf(text[at]) != 0) half.hemisphere = hemisphereOf(text[at++]);
        halves.push_back(half);
        if (halves.size() > 2) return std::nullopt;
    }
    if (halves.size() != 2) return std::nullopt;
    return halves;
}

// "40", "40.5", "40:30", "40:30:15.5": degrees, with minutes and seconds
// below 60; only the last part has decimals. Nothing for any other text.
// The parts are summed in the last part's unit and divided once, so that a
// position typed on a square's edge ("49:02:30") lands on it exactly.
struct Degrees {
    double value;
    std::optional<DegreesAndMinutes> parts;  // typed with minutes
};
std::optional<Degrees> parseDegrees(std::string_view text) {
    double total = 0;
    double unit = 1;
    double whole = 0, minutes = 0;
    for (int part = 0; part < 3; ++part) {
        const std::size_t colon = text.find(':');
        const std::string_view digits = text.substr(0, colon);
        const bool last = colon == std::string_view::npos;
        if (digits.empty() || (!last && digits.find('.') != std::string_view::npos)) return std::nullopt;
        if (digits.front() < '0' || digits.front() > '9') return std::nullopt;  // no sign, no bare point
        double value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
        if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        if (part > 0 && value >= 60) return std::nullopt;
        total = total * 60 + value;
        if (part == 0) whole = value;
        if (part == 1) minutes = value;
        if (part == 2) minutes += value / 60;
        if (last) {
            if (part == 0) return Degrees{total / unit, std::nullopt};
            return Degrees{total / unit, DegreesAndMinutes{whole, minutes}};
        }
        unit *= 60;
        text.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

bool isLatitude(char hemisphere) { return hemisphere == 'N' || hemisphere == 'S'; }

}  // namespace

WordShape wordShapeOf(std::string_view word) {
    WordShape shape;
    for (const char c : word) {
        const char small = lowerAscii(c);
        shape.digit = shape.digit || (c >= '0' && c <= '9');
        shape.letter = shape.letter || (small >= 'a' && small <= 'z');
        shape.callLike = shape.callLike && ((small >= 'a' && small <= 'z') || (c >= '0' && c <= '9') || c == '/');
    }
    return shape;
}

PositionText readPosition(std::string_view typed) {
    const std::string_view text = trimBlanks(typed);
    if (const std::optional<GeoPosition> square = parseLocator(text)) return {square, "", false, {}};
    const std::optional<std::vector<Half>> halves = splitHalves(text);
    if (!halves) {
        return refused(
            "not a locator (FN31pr) nor latitude and longitude\n"
            "with hemisphere letters (40.5N,74W or 40:30N,74:00W)",
            true);
    }
    const Half& first = (*halves)[0];
    const Half& second = (*halves)[1];
    if (first.hemisphere == 0 && second.hemisphere == 0) {
        return refused(
            "give the hemispheres as letters (40.5N,74W):\n"
            "the data files count west longitude as positive, most tools east");
    }
    if (first.hemisphere == 0 || second.hemisphere == 0) {
        return refused("give both halves a hemisphere letter (N or S, E or W)");
    }
    if (isLatitude(first.hemisphere) == isLatitude(second.hemisphere)) {
        return refused("give one latitude (N or S) and one longitude (E or W)");
    }
    const Half& latitude = isLatitude(first.hemisphere) ? first : second;
    const Half& longitude = isLatitude(first.hemisphere) ? second : first;
    const std::optional<Degrees> north = parseDegrees(latitude.number);
    const std::optional<Degrees> west = parseDegrees(longitude.number);
    if (!north || !west) {
        return refused(
            "give degrees (40.5) or degrees:minutes(:seconds) (40:30),\n"
            "minutes and seconds below 60, no sign: the letter gives the side");
    }
    if (north->value > 90) return refused("a latitude is at most 90 degrees");
    if (west->value > 180) return refused("a longitude is at most 180 degrees");
    const double southward = latitude.hemisphere == 'S' ? -1 : 1, eastward = longitude.hemisphere == 'E' ? -1 : 1;
    PositionText read{GeoPosition{southward * north->value, eastward * west->value}, "", false, {}};
    // Typed with minutes, both as the station's dialogue takes them: each
    // part with the half's sign.
    if (north->parts && west->parts) {
        read.minutesTyped = {DegreesAndMinutes{southward * north->parts->degrees, southward * north->parts->minutes},
                             DegreesAndMinutes{eastward * west->parts->degrees, eastward * west->parts->minutes}};
    }
    return read;
}

}  // namespace beamheading
