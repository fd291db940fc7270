#include "beam_listing.h"

#include "text_columns.h"

namespace beamheading {

bool matchesPrefix(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

bool matchesPrefixIgnoringCase(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lowerAscii(name[i]) != lowerAscii(prefix[i])) return false;
    }
    return true;
}

}  // namespace beamheading
