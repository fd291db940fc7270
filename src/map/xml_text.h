#pragma once
// Text from the data files as SVG (XML) character data: the five markup
// characters escaped, and every byte XML can't hold (a control character,
// a byte that is not part of valid UTF-8, as a DOS table's may be) shown as
// "?", so that the document always parses.

#include <string>
#include <string_view>

namespace beamheading {

std::string xmlText(std::string_view text);

}  // namespace beamheading
