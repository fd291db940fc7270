#include "search_fold.h"

#include "text_columns.h"

namespace beamheading {

bool beginsFolded(std::string_view name, std::string_view foldedPrefix) {
    // Most names are plain ASCII, whose fold is their lower case: no need to
    // go through ICU for them.
    if (isAscii(name)) {
        if (name.size() < foldedPrefix.size()) return false;
        for (std::size_t i = 0; i < foldedPrefix.size(); ++i) {
            if (lowerAscii(name[i]) != foldedPrefix[i]) return false;
        }
        return true;
    }
    return foldForSearch(name).starts_with(foldedPrefix);
}

}  // namespace beamheading
