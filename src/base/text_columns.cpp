#include "text_columns.h"

#include <algorithm>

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

int columnsOfUtf8(std::string_view text) {
    int columns = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
        } else {
            at += characterLength(text, at);
        }
        ++columns;
    }
    return columns;
}

}  // namespace beamheading
