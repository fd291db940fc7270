/*
 * Builds SVG by appending to a string the caller owns. Element names, attribute values and content
 * go in exactly as given, so plain text has to pass through xmlText first, while content that is
 * already markup can be nested as it is.
 */
#include "svg_writer.h"

#include "base/text_columns.h"
#include "numbers/number_text.h"

namespace beamheading {

namespace {

// A character XML 1.0 can't hold although it is valid UTF-8: a C1 control
// (U+0080 to U+009F) and the non-characters U+FFFE and U+FFFF.
bool isForbiddenInXml(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    // After the lead byte 0xC2 the second byte equals the code point: C2 85 is U+0085 and is
    // caught, C2 A0 is U+00A0 and passes.
    if (sequence.size() == 2) return byte(0) == 0xC2 && byte(1) <= 0x9F;
    // EF BF BE and EF BF BF are the two non-characters; EF BF BD, just below them, passes.
    return sequence.size() == 3 && byte(0) == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE;
}

void appendStart(std::string& svg, std::string_view name, const SvgAttributes& attributes) {
    svg += '<';
    svg += name;
    for (const SvgAttribute& attribute : attributes) {
        svg += ' ';
        svg += attribute.name;
        svg += "=\"";
        svg += attribute.value;
        svg += '"';
    }
}

}  // namespace

std::string xmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t length = utf8SequenceLength(text, i);
            // From here a length of 0 covers both a malformed sequence and a forbidden one: a "?"
            // stands for the one byte at i, and reading goes on at the next byte, so the loop
            // moves forward on bad input too.
            if (length != 0 && isForbiddenInXml(text.substr(i, length))) length = 0;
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
        // Tabs and line breaks lie below 0x20 as well, so they too become "?".
        default: out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

std::string px(double value) { return fixedText(value, 1); }

void appendElement(std::string& svg, std::string_view name, const SvgAttributes& attributes) {
    appendStart(svg, name, attributes);
    svg += "/>\n";
}

// No newline goes between the tags and the content, since inside a text element it could show as a
// blank.
void appendElement(std::string& svg, std::string_view name, const SvgAttributes& attributes, std::string_view content) {
    appendStart(svg, name, attributes);
    svg += '>';
    svg += content;
    closeElement(svg, name);
}

// Nothing keeps track of open elements: the caller ends each with closeElement, under the same
// name and innermost first.
void openElement(std::string& svg, std::string_view name, const SvgAttributes& attributes) {
    appendStart(svg, name, attributes);
    svg += ">\n";
}

void closeElement(std::string& svg, std::string_view name) {
    svg += "</";
    svg += name;
    svg += ">\n";
}

}  // namespace beamheading
