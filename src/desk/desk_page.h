#pragma once
// The desk's one page, its HTML, CSS and JavaScript (src/desk/page/) built
// into the program: nothing to install beside it, nothing fetched from
// elsewhere.

#include <string>
#include <string_view>

namespace beamheading {

/// The page; with a token (a client on the desk's own machine) it carries
/// it in <meta name="desk-token">. `mapSize` is the map's viewBox.
std::string deskPage(std::string_view token, double mapSize);

/// The page's script, served as /desk.js.
std::string_view deskScript();
/// The page's style, served as /desk.css.
std::string_view deskStyle();

}  // namespace beamheading
