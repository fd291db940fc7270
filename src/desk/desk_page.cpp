#include "desk_page.h"

namespace beamheading {

// The page's files, built in (cmake/embed_files.cmake makes them from
// src/desk/page/).
extern const std::string_view DESK_HTML;
extern const std::string_view DESK_CSS;
extern const std::string_view DESK_JS;

std::string deskPage(std::string_view token, double mapSize) {
    std::string page(DESK_HTML);
    // The token only goes to a page the desk's own machine asked for; it is
    // 32 hex digits, nothing that needs escaping.
    const std::string_view mark = "<!-- the token, for a page of the desk's own machine -->\n";
    const std::size_t at = page.find(mark);
    page.replace(at, mark.size(),
                 token.empty() ? "" : "<meta name=\"desk-token\" content=\"" + std::string(token) + "\">\n");
    const std::string viewBox =
        "0 0 " + std::to_string(static_cast<long>(mapSize)) + " " + std::to_string(static_cast<long>(mapSize));
    const std::size_t overlay = page.find("<svg id=\"overlay\"");
    page.insert(overlay + 4, " viewBox=\"" + viewBox + "\"");
    return page;
}

std::string_view deskScript() { return DESK_JS; }

std::string_view deskStyle() { return DESK_CSS; }

}  // namespace beamheading
