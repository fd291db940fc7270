#pragma once
// Writing SVG: coordinates, text as XML character data, and small element
// writers that append to the document being built.
//
// xmlText: text from the data files as character data: the five markup
// characters escaped, and every byte XML can't hold (a control character, a
// byte that is not part of valid UTF-8, as a DOS table's may be) shown as
// "?", so that the document always parses.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace beamheading {

std::string xmlText(std::string_view text);

/// A coordinate or length in pixels, with one decimal: "12.5".
std::string px(double value);

/// One attribute; its value goes into the document as it is.
struct SvgAttribute {
    std::string_view name;
    std::string value;
};
using SvgAttributes = std::vector<SvgAttribute>;

/// `<name a="v" .../>` and a line end.
void appendElement(std::string& svg, std::string_view name, const SvgAttributes& attributes);
/// `<name a="v" ...>content</name>` and a line end; `content` is markup already
/// (xmlText for text).
void appendElement(std::string& svg, std::string_view name, const SvgAttributes& attributes, std::string_view content);
/// `<name a="v" ...>` and a line end, for a group and the document itself;
/// closeElement writes its end.
void openElement(std::string& svg, std::string_view name, const SvgAttributes& attributes);
void closeElement(std::string& svg, std::string_view name);

}  // namespace beamheading
