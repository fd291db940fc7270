#pragma once
// What an operator's entry means. Pure functions over the typed text, shared
// by the console's entry operations and by the fuzz target.
//
// A number entry is one decimal number: an optional sign, digits with an
// optional decimal point (".5" and "5." are numbers), an optional exponent,
// blanks around it allowed. It must be finite in single precision: "1e99",
// "inf" and "nan" are refused. An empty or blank entry is 0.
// A number pair is two such numbers separated by one comma; one number alone
// is the first of the pair with 0 as the second, and an empty entry is 0, 0.
// Reading does not depend on the locale: the decimal mark is always a point.

#include <optional>
#include <string_view>
#include <utility>

namespace beamheading {

/// A blank: a space or a tab.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// The text without its leading and trailing blanks.
std::string_view trimBlanks(std::string_view text);

/// One decimal number that fills the whole text (no blanks); nullopt otherwise.
std::optional<float> parseDecimal(std::string_view text);

std::optional<float> parseNumberEntry(std::string_view entry);
std::optional<std::pair<float, float>> parseNumberPairEntry(std::string_view entry);

}  // namespace beamheading
