/*
 * Compares a name's first bytes with a prefix: "Oslo" matches "Os", not "os".
 */
#include "beam_listing.h"

namespace beamheading {

bool matchesPrefix(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace beamheading
