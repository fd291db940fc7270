#pragma once
// Numbers as text for the command line's reports, with a dot as the decimal
// mark whatever the locale (std::to_chars never looks at it).

#include <string>

namespace beamheading {

/// `decimals` places after the point, rounded to nearest: 40.7128 with 4 gives "40.7128".
std::string fixedText(double value, int decimals);

/// The shortest of fixed and exponent forms with `digits` significant digits, as
/// printf's "%.*g": 40.712776 with 7 gives "40.71278", 0 gives "0".
std::string significantText(float value, int digits);

/// A masked number without its padding: "  4,124" gives "4,124".
std::string withoutPadding(std::string text);

/// One decimal, rounded exactly as the listing's masks round it (halves away
/// from zero), no thousands separator, no padding: "359.9", "12429.3".
std::string oneDecimalText(float value);

/// A position as the reports name it: "40.7128 N, 74.0060 W".
std::string positionText(float latitude, float westLongitude);

}  // namespace beamheading
