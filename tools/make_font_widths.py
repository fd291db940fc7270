#!/usr/bin/python3
"""Makes src/map/font_widths_data.inc: the advance widths and kerning of
DejaVu Sans, the font the map names first, for the characters the map's
labels use (printable ASCII, the degree sign, and every character of the
starter table's names), so that the label placer measures a label as the
font draws it. The font's metrics are read from Debian's fonts-dejavu-core
(DejaVu Sans, Bitstream Vera licence, copyright Bitstream and the DejaVu
authors) with python3-fonttools; nothing of the font's outlines is kept.

Usage: make_font_widths.py [FONT.ttf] > src/map/font_widths_data.inc
"""
import os
import sys

from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
HERE = os.path.dirname(os.path.abspath(__file__))


def label_characters():
    characters = {chr(c) for c in range(0x20, 0x7F)} | {"\u00b0"}
    with open(os.path.join(HERE, "..", "data", "location.dat"), encoding="utf-8") as table:
        for line in table:
            characters |= set(line.rstrip("\r\n"))
    return sorted(c for c in characters if c.isprintable())


def main():
    font = TTFont(sys.argv[1] if len(sys.argv) > 1 else FONT)
    cmap = font.getBestCmap()
    metrics = font["hmtx"]
    units = font["head"].unitsPerEm
    characters = [c for c in label_characters() if ord(c) in cmap]
    widths = [(ord(c), metrics[cmap[ord(c)]][0]) for c in characters]
    widest = max(advance for advance, _ in metrics.metrics.values())
    glyph_of = {cmap[ord(c)]: ord(c) for c in characters}
    pairs = []
    if "kern" in font:
        for table in font["kern"].kernTables:
            for (left, right), value in table.kernTable.items():
                if left in glyph_of and right in glyph_of and value != 0:
                    pairs.append((glyph_of[left], glyph_of[right], value))
    pairs.sort()
    name = font["name"].getDebugName(4)
    version = font["name"].getDebugName(5)
    out = sys.stdout
    out.write(f"// Made by tools/make_font_widths.py from {name} ({version}), Debian's\n"
              "// fonts-dejavu-core (Bitstream Vera licence, copyright Bitstream and the\n"
              "// DejaVu authors): advance widths and kerning in font units.\n")
    out.write(f"constexpr int UNITS_PER_EM = {units};\n")
    out.write(f"constexpr int WIDEST_ADVANCE = {widest};  // for a character not below\n")
    out.write("constexpr GlyphAdvance ADVANCES[] = {\n")
    for i in range(0, len(widths), 6):
        out.write("    " + " ".join(f"{{0x{c:04x}, {w}}}," for c, w in widths[i:i + 6]) + "\n")
    out.write("};\n")
    out.write("constexpr KerningPair KERNING[] = {\n")
    for i in range(0, len(pairs), 5):
        out.write("    " + " ".join(f"{{0x{a:04x}, 0x{b:04x}, {v}}}," for a, b, v in pairs[i:i + 5]) + "\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
