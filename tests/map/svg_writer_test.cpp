// SVG as the map writes it: text made valid XML, elements and their attributes.

#include "map/svg_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(SvgWriter, TextsFromTheFilesAreEscapedAndMadeValid) {
    EXPECT_EQ(xmlText("A & B <x> \"q\" 'a'"), "A &amp; B &lt;x&gt; &quot;q&quot; &apos;a&apos;");
    EXPECT_EQ(xmlText("Z\xfcrich"), "Z?rich");                          // a DOS code page's letter
    EXPECT_EQ(xmlText("Zürich \x1b[2J"), "Zürich ?[2J");                // UTF-8 kept, the escape not
    EXPECT_EQ(xmlText("\xc2\x85 \xed\xa0\x80 \xe2\x82"), "?? ??? ??");  // C1, a surrogate, a cut sequence: a "?" a byte
}

TEST(SvgWriter, ElementsWithTheirAttributesInOrder) {
    std::string svg;
    openElement(svg, "g", {{"class", "rings"}});
    appendElement(svg, "circle", {{"cx", px(500)}, {"cy", px(499.96)}, {"r", px(-0.04)}});
    appendElement(svg, "text", {{"x", px(1.25)}}, xmlText("A&B"));
    closeElement(svg, "g");
    EXPECT_EQ(svg,
              "<g class=\"rings\">\n<circle cx=\"500.0\" cy=\"500.0\" r=\"-0.0\"/>\n"
              "<text x=\"1.2\">A&amp;B</text>\n</g>\n");
}

}  // namespace
}  // namespace beamheading
