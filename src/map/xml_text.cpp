/*
 * Copies text byte by byte into XML character data, escaping markup and checking everything from
 * 0x80 up with a UTF-8 decoder of its own. The decoder answers only with a length, and 0 stands
 * for every kind of refusal, so the loop needs just one replacement rule.
 */
#include "xml_text.h"

namespace beamheading {

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8SequenceAt(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned value = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards only values beyond U+10FFFF, so
    // neither counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, value = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = value << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    const bool c1Control = value >= 0x80 && value <= 0x9F;
    const bool notACharacter = value == 0xFFFE || value == 0xFFFF || value > 0x10FFFF;
    // The minimum refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
    return value < minimum || surrogate || c1Control || notACharacter ? 0 : length;
}

}  // namespace

std::string xmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceAt(text.substr(i));
            out += length == 0 ? std::string_view("?") : text.substr(i, length);
            i += length == 0 ? 1 : length;
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

}  // namespace beamheading
