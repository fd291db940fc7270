#pragma once
// Characters of a text: how many screen columns it takes, what is printable,
// letter case. The console and the data files share one character set,
// UTF-8. The listing counts a column a character, whatever its number of
// bytes (printableColumns); the reports count as a terminal shows them, two
// for an East Asian wide character and none for a combining mark
// (columnsOf). A byte that is not part of valid UTF-8 counts as one.

#include <string>
#include <string_view>

namespace beamheading {

/// A-Z as a-z; every other byte as it is.
inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
/// The text with its ASCII letters in upper case ("vk6aa" is "VK6AA").
inline std::string upperAsciiText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = upperAscii(c);
    return upper;
}

/// True when the texts are the same, ASCII letter case aside ("CTY.DAT" and
/// "cty.dat", "20M" and "20m").
inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

/// True when every byte is below 0x80.
inline bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

/// The length of the valid UTF-8 sequence that starts at text[at] (1 for an
/// ASCII byte), or 0 when the byte there begins none: a stray continuation
/// byte, an overlong form, a surrogate, a code past U+10FFFF, a cut sequence.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

/// The terminal columns a text takes: two for an East Asian wide or
/// fullwidth character, none for a combining mark or a zero-width one, one
/// for any other character (and for a byte that begins none).
int columnsOfUtf8(std::string_view text);
/// The columns of the one character at text[at].
int columnsOfCharacter(std::string_view text, std::size_t at);

inline int columnsOf(std::string_view text) {
    // Most texts are plain ASCII: one byte, one column.
    return isAscii(text) ? static_cast<int>(text.size()) : columnsOfUtf8(text);
}
/// The same, or -1 when the text holds a control character (C0, DEL, or a
/// C1 control in UTF-8): measured and checked in one pass.
int shownColumns(std::string_view text);
/// True when every byte is a printable ASCII character (0x20 to 0x7E).
bool isPrintableAscii(std::string_view text);

/// The characters of a text that holds no control character (C0, DEL, or a
/// C1 control in UTF-8), each one column as the listing counts them, or -1
/// when it holds one; shownColumns counts as a terminal shows them.
int printableColumns(std::string_view text);
/// Text from the network, as it may be shown: every control character and
/// every byte that is not well-formed UTF-8 (a raw C1 control of an 8-bit
/// terminal among them) replaced by "?".
std::string wireText(std::string_view text);
/// True when the text is well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view text);

/// The text with every control character replaced by "?": how text from a
/// data file is shown, so that an escape sequence is never sent raw.
std::string printableText(std::string_view text);
/// The same, appended to `out`.
void appendPrintable(std::string& out, std::string_view text);

}  // namespace beamheading
