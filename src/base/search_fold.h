#pragma once
// Names as a search without regard to case or accents sees them, through
// ICU (on Windows, the system's own NormalizeString and LCMapStringEx):
// decomposed (NFD), their combining marks removed, case folded. "São
// Paulo", "SAO PAULO" and "sao paulo" all fold to "sao paulo"; "Reykjavík"
// to "reykjavik". A byte that is not valid UTF-8 folds to U+FFFD.

#include <string>
#include <string_view>

namespace beamheading {

/// The folded text, in UTF-8.
std::string foldForSearch(std::string_view text);

/// True when the folded name begins with `foldedPrefix` (itself folded).
bool beginsFolded(std::string_view name, std::string_view foldedPrefix);

}  // namespace beamheading
