/*
 * Turns a cluster node's WWV or WCY line into figures, and figures into one line of text.
 * parseSolarLine works from the left: source, station, an optional hour in angle brackets, then
 * the text after the colon, where figureOf looks up each figure by name, so their order doesn't
 * matter. A figure not found stays -1, and solarText leaves it out.
 */
#include "solar_line.h"

#include <charconv>

#include "base/plain_numbers.h"
#include "base/text_columns.h"

namespace beamheading {

namespace {

// The whole number after "NAME=" in `text`, a word of its own.
int figureOf(std::string_view text, std::string_view name) {
    // A short name also turns up inside other words, so the search goes on past each false match:
    // for "K", the one in "expK=2" is passed over because a "p" stands before it.
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const bool wordStart = at == 0 || text[at - 1] == ' ' || text[at - 1] == ',' || text[at - 1] == ':';
        const std::size_t value = at + name.size();
        if (!wordStart || value >= text.size() || text[value] != '=') continue;
        int number = -1;
        const auto [end, error] = std::from_chars(text.data() + value + 1, text.data() + text.size(), number);
        // Reading stops at the first character that is no digit, so "150," gives 150. A value that
        // is no number, or is outside 0 to 1000, sends the search on to the next match.
        if (error == std::errc() && number >= 0 && number <= 1000) return number;
    }
    return -1;
}

}  // namespace

std::optional<SolarFigures> parseSolarLine(std::string_view line) {
    SolarFigures figures;
    if (line.starts_with("WWV de ")) {
        figures.source = "WWV";
    } else if (line.starts_with("WCY de ")) {
        figures.source = "WCY";
    } else {
        return std::nullopt;
    }
    // Both prefixes are 7 characters long.
    std::string_view rest = line.substr(7);
    const std::size_t blank = rest.find_first_of(" <:");
    figures.station = std::string(rest.substr(0, blank));
    if (figures.station.empty() || figures.station.size() > 20) return std::nullopt;
    const std::size_t open = rest.find('<');
    if (open != std::string_view::npos && open + 3 < rest.size() && rest[open + 3] == '>') {
        int hour = -1;
        const auto [end, error] = std::from_chars(rest.data() + open + 1, rest.data() + open + 3, hour);
        // Both characters must be digits, as in "<18>"; otherwise the hour stays -1 and the line
        // is still read.
        if (error == std::errc() && end == rest.data() + open + 3 && hour >= 0 && hour < 24) figures.hour = hour;
    }
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view text = trimBlanks(rest.substr(colon + 1));
    figures.flux = figureOf(text, "SFI");
    figures.aIndex = figureOf(text, "A");
    figures.kIndex = figureOf(text, "K");
    // One figure is enough to accept the line.
    if (figures.flux < 0 && figures.aIndex < 0 && figures.kIndex < 0) return std::nullopt;
    if (figures.source == "WWV") {
        // The words after the last figure: the storms observed and forecast.
        const std::size_t k = text.find("K=");
        if (k != std::string_view::npos) {
            const std::size_t comma = text.find(',', k);
            if (comma != std::string_view::npos) figures.forecast = std::string(trimBlanks(text.substr(comma + 1)));
        }
    }
    return figures;
}

std::string solarText(const SolarFigures& figures) {
    std::string text = figures.source;
    if (figures.hour >= 0) text += (figures.hour < 10 ? " 0" : " ") + std::to_string(figures.hour) + " UTC";
    text += ":";
    std::string figuresText;
    // Closes over figuresText: the first figure follows a blank, later ones a comma.
    const auto add = [&](std::string_view name, int value) {
        if (value < 0) return;
        figuresText += (figuresText.empty() ? " " : ", ") + std::string(name) + " " + std::to_string(value);
    };
    add("solar flux", figures.flux);
    add("A", figures.aIndex);
    add("K", figures.kIndex);
    text += figuresText;
    if (!figures.forecast.empty()) text += "; " + wireText(figures.forecast.substr(0, 60));
    text += " (" + wireText(figures.station) + ")";
    return text;
}

}  // namespace beamheading
