#pragma once
// How many screen columns a text takes. The console and the data files share
// one character set, UTF-8: every character takes one column, whatever its
// number of bytes, and a byte that is not part of valid UTF-8 counts as one.

#include <string_view>

namespace beamheading {

int columnsOf(std::string_view text);

/// True when every byte is below 0x80.
bool isAscii(std::string_view text);
/// True when every byte is a printable ASCII character (0x20 to 0x7E).
bool isPrintableAscii(std::string_view text);

}  // namespace beamheading
