#pragma once
// Texts the operator types to be stored in a data file.

#include <string>
#include <string_view>

#include "console/console.h"

namespace beamheading {

/// Asks for a text to be stored in a data file: blanks around it removed,
/// and one the file can't hold (a double quote, a control character such as
/// the 1A mark that ends a DOS file) refused with a message and asked again.
std::string askStorableText(Console& console, std::string_view prompt);

}  // namespace beamheading
