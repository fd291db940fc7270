/*
 * Measures a label by walking its UTF-8 text one code point at a time, adding the character's
 * advance and its kerning with the one before. Both come from binary searches of the included
 * tables, in font units; only the sum is divided into ems.
 */
#include "font_metrics.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "base/text_columns.h"

namespace beamheading {

namespace {

struct GlyphAdvance {
    std::uint32_t codePoint;
    int advance;
};

struct KerningPair {
    std::uint32_t left;
    std::uint32_t right;
    int adjustment;
};

#include "font_widths_data.inc"

// The code point of the UTF-8 sequence at `at`, and its length; a byte that
// begins none counts as a character of its own.
std::uint32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length) {
    length = utf8SequenceLength(text, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    if (length <= 1) {
        // At least 1 even for a malformed byte, so the loop in textWidthInEms moves on.
        length = 1;
        return byte;
    }
    // The mask drops the lead byte's length bits: for "°" (C2 B0), C2 & 1F gives 2, then 2 << 6 |
    // 30 gives B0.
    std::uint32_t code = byte & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return code;
}

int advanceOf(std::uint32_t code) {
    // ADVANCES must stay sorted by code point, or the search misses glyphs.
    const auto found = std::lower_bound(std::begin(ADVANCES), std::end(ADVANCES), code,
                                        [](const GlyphAdvance& glyph, std::uint32_t c) { return glyph.codePoint < c; });
    return found != std::end(ADVANCES) && found->codePoint == code ? found->advance : WIDEST_ADVANCE;
}

int kerningOf(std::uint32_t left, std::uint32_t right) {
    // KERNING must be sorted by left, then right; the probe's adjustment of 0 is not compared.
    const auto found = std::lower_bound(std::begin(KERNING), std::end(KERNING), KerningPair{left, right, 0},
                                        [](const KerningPair& a, const KerningPair& b) {
                                            return a.left != b.left ? a.left < b.left : a.right < b.right;
                                        });
    return found != std::end(KERNING) && found->left == left && found->right == right ? found->adjustment : 0;
}

}  // namespace

double textWidthInEms(std::string_view text) {
    long units = 0;
    std::uint32_t previous = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const std::uint32_t code = codePointAt(text, at, length);
        units += advanceOf(code);
        // Zero marks the text's start, where there is no pair to kern.
        if (previous != 0) units += kerningOf(previous, code);
        previous = code;
        at += length;
    }
    return static_cast<double>(units) / UNITS_PER_EM;
}

}  // namespace beamheading
