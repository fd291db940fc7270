/*
 * Decomposes text, drops the accents and folds case, so that a name can be matched against a
 * prefix folded the same way.
 */
#include "search_fold.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <unicode/normalizer2.h>

#include "fatal_error.h"
#include "text_columns.h"

namespace beamheading {

std::string foldForSearch(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) throw FatalError(std::string("cannot load ICU's Unicode data: ") + u_errorName(status));
    const icu::UnicodeString decomposed = decompose->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
    if (U_FAILURE(status)) throw FatalError(std::string("cannot fold a name for the search: ") + u_errorName(status));
    icu::UnicodeString bare;
    for (int32_t at = 0; at < decomposed.length();) {
        const UChar32 c = decomposed.char32At(at);
        // Decomposed, é is e and U+0301, and only the e is kept; ø has no decomposition and stays.
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        at += U16_LENGTH(c);
    }
    std::string folded;
    bare.foldCase().toUTF8String(folded);
    return folded;
}

// The prefix must already be folded: a raw "Z" matches nothing, and an empty one matches every
// name.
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
    // Folding can change the length: "São" is four bytes and "sao" three, so the sizes aren't
    // compared first here.
    return foldForSearch(name).starts_with(foldedPrefix);
}

}  // namespace beamheading
