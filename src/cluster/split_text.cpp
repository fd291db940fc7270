#include "split_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "base/text_columns.h"

namespace beamheading {

namespace {

constexpr double FARTHEST_KHZ = 500;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the text's start ("2", "2.5", "14.027"), and how many
// characters it took; nothing when the text doesn't begin with one.
std::optional<double> numberAt(std::string_view text, std::size_t& used) {
    std::size_t end = 0;
    while (end < text.size() && (isDigit(text[end]) || (text[end] == '.' && end > 0))) ++end;
    while (end > 0 && text[end - 1] == '.') --end;
    if (end == 0) return std::nullopt;
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != text.data() + end) return std::nullopt;
    used = end;
    return value;
}

// After a keyword: blanks, then the number; a range's "-" and upper end are
// left, its lower end taken.
std::optional<double> numberAfter(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    std::size_t used = 0;
    return numberAt(text.substr(at), used);
}

// An absolute frequency as written: kHz ("14027"), or MHz with a point
// ("14.027").
double kilohertzOf(double value) { return value < 1000 && std::floor(value) != value ? value * 1000 : value; }

}  // namespace

std::optional<double> splitOf(std::string_view comment, double kilohertz) {
    std::string text(comment);
    for (char& c : text) c = lowerAscii(c);
    const std::string_view all(text);
    // Each keyword must start a word: "setup 2" is no "up 2".
    const auto wordAt = [&](std::size_t at) {
        return at == 0 || !(std::isalnum(static_cast<unsigned char>(all[at - 1])));
    };
    std::optional<double> split;
    for (std::size_t at = 0; at < all.size() && !split; ++at) {
        if (!wordAt(at)) continue;
        const std::string_view rest = all.substr(at);
        for (const auto& [word, sign] : {std::pair{"up", 1.0}, {"dn", -1.0}, {"down", -1.0}}) {
            if (!rest.starts_with(word)) continue;
            if (const std::optional<double> by = numberAfter(rest.substr(std::string_view(word).size()))) {
                split = *by >= 1000 ? *by : kilohertz + sign * *by;
            }
            break;
        }
        if (split) break;
        for (const std::string_view word : {"qsx", "listening", "lsn"}) {
            if (!rest.starts_with(word)) continue;
            if (const std::optional<double> on = numberAfter(rest.substr(word.size()))) {
                double value = kilohertzOf(*on);
                // "QSX 027": the last digits of the DX's own kHz.
                if (value < 1000) {
                    const double scale = std::pow(10.0, std::floor(std::log10(std::max(value, 1.0))) + 1);
                    value = std::floor(kilohertz / scale) * scale + value;
                }
                split = value;
            }
            break;
        }
    }
    if (!split || std::fabs(*split - kilohertz) > FARTHEST_KHZ || *split <= 0) return std::nullopt;
    return std::round(*split * 100) / 100;
}

}  // namespace beamheading
