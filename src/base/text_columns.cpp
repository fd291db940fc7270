#include "text_columns.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace beamheading {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char secondMin = 0x80, secondMax = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondMin = 0xA0;  // no overlong forms
        if (lead == 0xED) secondMax = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < secondMin || second > secondMax) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[at + i]))) return 0;
    }
    return length;
}

namespace {

// One character: a valid UTF-8 sequence, or a byte that begins none.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const std::size_t length = utf8SequenceLength(text, at);
    return length == 0 ? 1 : length;
}

// The length of the control character at text[at]: 1 for a C0 control or
// DEL, 2 for a C1 control (U+0080 to U+009F, C2 80 to C2 9F in UTF-8, which
// some terminals obey as well), 0 when there is none.
std::size_t controlLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return 1;
    if (byte == 0xC2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
}

}  // namespace

bool isPrintableAscii(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) return false;
    }
    return true;
}

int printableColumns(std::string_view text) {
    if (isPrintableAscii(text)) return static_cast<int>(text.size());
    int columns = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (controlLength(text, at) != 0) return -1;
        at += characterLength(text, at);
        ++columns;
    }
    return columns;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string wireText(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceLength(text, at);
        if (length == 0 || controlLength(text, at) != 0) {
            shown += '?';
            at += std::max<std::size_t>(1, controlLength(text, at));
        } else {
            shown.append(text, at, length);
            at += length;
        }
    }
    return shown;
}

void appendPrintable(std::string& out, std::string_view text) {
    // The stretches between control characters go in whole: only a C0
    // control, DEL or the C2 that may begin a C1 control can start one.
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte != 0x7F && byte != 0xC2) continue;
        const std::size_t control = controlLength(text, at);
        if (control == 0) continue;
        out.append(text, from, at - from);
        out += '?';
        at += control - 1;
        from = at + 1;
    }
    out.append(text, from, text.size() - from);
}

std::string printableText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    appendPrintable(shown, text);
    return shown;
}

namespace {

struct CodeRange {
    std::uint32_t first, last;
};

// Characters a terminal shows in no column of their own: the combining
// marks of the main blocks, the zero-width spaces and joiners, the
// variation selectors, the byte order mark.
constexpr CodeRange ZERO_WIDTH[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF},
};

// Characters a terminal shows in two columns: Unicode's East Asian Wide and
// Fullwidth characters (EastAsianWidth.txt), by their blocks: Hangul Jamo,
// the CJK radicals, kana and symbols, the ideographs, Yi, the Hangul
// syllables, the compatibility forms, the fullwidth forms, the emoji.
constexpr CodeRange DOUBLE_WIDTH[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t N>
bool isIn(const CodeRange (&ranges)[N], std::uint32_t code) {
    const auto found = std::upper_bound(std::begin(ranges), std::end(ranges), code,
                                        [](std::uint32_t c, const CodeRange& range) { return c < range.first; });
    return found != std::begin(ranges) && code <= (found - 1)->last;
}

// The code point of the valid sequence of `length` bytes at text[at].
std::uint32_t codePointOf(std::string_view text, std::size_t at, std::size_t length) {
    static constexpr unsigned char LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::uint32_t code = static_cast<unsigned char>(text[at]) & LEAD_BITS[length];
    for (std::size_t i = 1; i < length; ++i) code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

}  // namespace

namespace {

// The columns of a character of `length` bytes (2 to 4) at text[at].
int columnsOfSequence(std::string_view text, std::size_t at, std::size_t length) {
    // Below U+0300 (C2 to CB leads: Latin's letters with their accents) no
    // character is wide or of no width: the tables need not be searched.
    if (length == 2 && static_cast<unsigned char>(text[at]) < 0xCC) return 1;
    const std::uint32_t code = codePointOf(text, at, length);
    if (isIn(ZERO_WIDTH, code)) return 0;
    return isIn(DOUBLE_WIDTH, code) ? 2 : 1;
}

}  // namespace

int shownColumns(std::string_view text) {
    // Printable ASCII up to the first other byte, then character by character.
    std::size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at] - 0x20) < 0x5F) ++at;
    int columns = static_cast<int>(at);
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) return -1;
            ++columns;
            ++at;
            continue;
        }
        // Latin's accented letters (C3 to CB leads): one column each.
        if (byte >= 0xC3 && byte < 0xCC && at + 1 < text.size() &&
            (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80) {
            ++columns;
            at += 2;
            continue;
        }
        if (controlLength(text, at) != 0) return -1;
        const std::size_t length = utf8SequenceLength(text, at);
        columns += length <= 1 ? 1 : columnsOfSequence(text, at, length);
        at += length == 0 ? 1 : length;
    }
    return columns;
}

int columnsOfCharacter(std::string_view text, std::size_t at) {
    const std::size_t length = utf8SequenceLength(text, at);
    if (length <= 1) return 1;  // ASCII, or a byte that begins no character: shown as one
    return columnsOfSequence(text, at, length);
}

int columnsOfUtf8(std::string_view text) {
    int columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++columns;
            ++at;
            continue;
        }
        const std::size_t length = utf8SequenceLength(text, at);
        columns += length <= 1 ? 1 : columnsOfSequence(text, at, length);
        at += length == 0 ? 1 : length;
    }
    return columns;
}

}  // namespace beamheading
