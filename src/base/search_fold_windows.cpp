#include <windows.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "fatal_error.h"
#include "search_fold.h"
#include "wide_text_windows.h"

namespace beamheading {

namespace {

// Where Unicode's full case folding is more than lower case: the letters
// that fold to two (sharp s, the Latin ligatures) and final sigma.
constexpr struct {
    wchar_t letter;
    const wchar_t* folded;
} FULL_FOLDS[] = {{L'\u00df', L"ss"},  {L'\u03c2', L"\u03c3"}, {L'\ufb00', L"ff"},
                  {L'\ufb01', L"fi"},  {L'\ufb02', L"fl"},     {L'\ufb03', L"ffi"},
                  {L'\ufb04', L"ffl"}, {L'\ufb05', L"st"},     {L'\ufb06', L"st"}};

std::wstring foldedFully(const std::wstring& lower) {
    std::wstring folded;
    folded.reserve(lower.size());
    for (const wchar_t c : lower) {
        const auto* fold = std::find_if(std::begin(FULL_FOLDS), std::end(FULL_FOLDS),
                                        [c](const auto& entry) { return entry.letter == c; });
        if (fold == std::end(FULL_FOLDS)) {
            folded.push_back(c);
        } else {
            folded += fold->folded;
        }
    }
    return folded;
}

// Combining marks removed, then lower case, as the invariant locale has
// it, then folded fully.
std::string bareLowerCase(const std::wstring& decomposed) {
    std::vector<WORD> kinds(decomposed.size());
    GetStringTypeW(CT_CTYPE3, decomposed.data(), static_cast<int>(decomposed.size()), kinds.data());
    std::wstring bare;
    for (std::size_t i = 0; i < decomposed.size(); ++i) {
        if ((kinds[i] & C3_NONSPACING) == 0) bare.push_back(decomposed[i]);
    }
    if (bare.empty()) return {};
    const int size = static_cast<int>(bare.size());
    const int length =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, bare.data(), size, nullptr, 0, nullptr, nullptr, 0);
    std::wstring lower(static_cast<std::size_t>(length), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, bare.data(), size, lower.data(), length, nullptr, nullptr, 0);
    return utf8Of(foldedFully(lower));
}

}  // namespace

std::string foldForSearch(std::string_view text) {
    const std::wstring wide = wideOf(text);
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    // The decomposed form may be longer: its size is asked for, then it is
    // made (the size is an estimate, so a second try may be needed).
    int room = NormalizeString(NormalizationD, wide.data(), size, nullptr, 0);
    for (int attempt = 0; attempt < 4 && room > 0; ++attempt) {
        std::wstring decomposed(static_cast<std::size_t>(room), L'\0');
        const int length = NormalizeString(NormalizationD, wide.data(), size, decomposed.data(), room);
        if (length > 0) {
            decomposed.resize(static_cast<std::size_t>(length));
            return bareLowerCase(decomposed);
        }
        room = GetLastError() == ERROR_INSUFFICIENT_BUFFER ? -length : 0;
    }
    throw FatalError("cannot fold a name for the search: " + systemErrorText(GetLastError()));
}

}  // namespace beamheading
