#pragma once
// What an operator's entry means. Pure functions over the typed text, shared
// by the console's entry operations and by the fuzz target.
//
// A number entry is one decimal number (parseDecimal, plain_numbers.h),
// blanks around it allowed; an empty or blank entry is 0.
// A number pair is two such numbers separated by one comma; one number alone
// is the first of the pair with 0 as the second, and an empty entry is 0, 0.

#include <optional>
#include <string_view>
#include <utility>

namespace beamheading {

std::optional<float> parseNumberEntry(std::string_view entry);
std::optional<std::pair<float, float>> parseNumberPairEntry(std::string_view entry);

}  // namespace beamheading
