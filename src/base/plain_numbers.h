#pragma once
// Plain numbers in text, read and written the same way whatever the locale:
// the decimal mark is always a point. The operator's entries, the data
// files' fields and the reports share them.

#include <optional>
#include <string>
#include <string_view>

namespace beamheading {

/// A blank: a space or a tab.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// The text without its leading and trailing blanks.
std::string_view trimBlanks(std::string_view text);

/// One decimal number that fills the whole text (no blanks): an optional
/// sign, digits with an optional decimal point (".5" and "5." are numbers),
/// an optional exponent. It must be finite in single precision: "1e99",
/// "inf" and "nan" are refused. Nothing for any other text.
std::optional<float> parseDecimal(std::string_view text);

/// The shortest of fixed and exponent forms with `digits` significant
/// digits, as printf's "%.*g": 40.712776 with 7 gives "40.71278", 0 and -0
/// give "0". A single-precision value gives the digits of its own exact value.
std::string significantText(double value, int digits);

}  // namespace beamheading
