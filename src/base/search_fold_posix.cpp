/*
 * Folds a name by decomposing it, filtering its code points and folding the case of what is left.
 * Decomposition has to come first: it splits a precomposed é into e and U+0301, and only then can
 * the mark be dropped by itself.
 */
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <unicode/normalizer2.h>

#include "fatal_error.h"
#include "search_fold.h"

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
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        // Moves past both units of a surrogate pair, which char32At has read as one code point.
        at += U16_LENGTH(c);
    }
    std::string folded;
    bare.foldCase().toUTF8String(folded);
    return folded;
}

}  // namespace beamheading
