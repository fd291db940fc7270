/*
 * Finds the split frequency in a spot's comment and strips from the comment what other columns
 * show. readSplit scans a lower-case copy from left to right and stops at the first form that
 * yields a number; splitOf passes on its frequency alone, while commentBeyond uses its position
 * and length to cut the words out. The number helpers report how many characters they took, and
 * that length is built from these counts.
 */
#include "split_text.h"

#include <algorithm>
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
    // A point can't come first, and points at the end are given back, so "2." in a sentence reads
    // as 2. Text with two points inside, such as "1.2.3", fails the check that the whole run was
    // parsed.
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

// After a keyword: blanks, then the number; a range's "-" and upper end
// taken too (into `used`, the characters after the keyword), its lower end
// given.
std::optional<double> numberAfter(std::string_view text, std::size_t& used) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    std::size_t digits = 0;
    const std::optional<double> value = numberAt(text.substr(at), digits);
    if (!value) return std::nullopt;
    used = at + digits;
    // For " 5-10" the value is 5 and used is 5, the blank and the range's end included. A hyphen
    // with no number after it is left in the comment.
    if (used < text.size() && text[used] == '-') {
        std::size_t upper = 0;
        if (numberAt(text.substr(used + 1), upper)) used += 1 + upper;
    }
    return value;
}

// An absolute frequency as written: kHz ("14027"), or MHz with a point
// ("14.027").
double kilohertzOf(double value) { return value < 1000 && std::floor(value) != value ? value * 1000 : value; }

}  // namespace

SplitText readSplit(std::string_view comment, double kilohertz) {
    // Lowering the case byte by byte keeps the length, so positions found here also hold in the
    // caller's comment.
    std::string text(comment);
    for (char& c : text) c = lowerAscii(c);
    const std::string_view all(text);
    // Each keyword must start a word: "setup 2" is no "up 2".
    const auto wordAt = [&](std::size_t at) {
        // The cast matters: isalnum is undefined for negative values, which bytes beyond ASCII can
        // be where char is signed.
        return at == 0 || !(std::isalnum(static_cast<unsigned char>(all[at - 1])));
    };
    std::optional<double> split;
    std::size_t start = 0, length = 0;
    for (std::size_t at = 0; at < all.size() && !split; ++at) {
        if (!wordAt(at)) continue;
        const std::string_view rest = all.substr(at);
        for (const auto& [word, sign] : {std::pair{"up", 1.0}, {"dn", -1.0}, {"down", -1.0}}) {
            if (!rest.starts_with(word)) continue;
            std::size_t used = 0;
            if (const std::optional<double> by = numberAfter(rest.substr(std::string_view(word).size()), used)) {
                // An amount of 1000 or more is taken as the frequency itself: on 14195, "up 5"
                // gives 14200 and "up 14205" gives 14205.
                split = *by >= 1000 ? *by : kilohertz + sign * *by;
                start = at;
                length = std::string_view(word).size() + used;
            }
            // Reached without a number too; a bare "up" leaves split empty and the scan goes on,
            // so a later "up 2" still counts.
            break;
        }
        if (split) break;
        // "/2" standing alone: up 2 (a few kHz at most; "59/2" or "1/2" is none).
        if (rest[0] == '/' && (at == 0 || all[at - 1] == ' ')) {
            std::size_t used = 0;
            const std::optional<double> by = numberAt(rest.substr(1), used);
            if (by && *by > 0 && *by <= 20 && (1 + used == rest.size() || rest[1 + used] == ' ')) {
                split = kilohertz + *by;
                start = at;
                length = 1 + used;
                break;
            }
        }
        for (const std::string_view word : {"qsx", "listening", "lsn"}) {
            if (!rest.starts_with(word)) continue;
            std::size_t used = 0;
            if (const std::optional<double> on = numberAfter(rest.substr(word.size()), used)) {
                start = at;
                length = word.size() + used;
                double value = kilohertzOf(*on);
                // "QSX 027": the last digits of the DX's own kHz.
                if (value < 1000) {
                    // The scale is the power of ten just above the value. For "QSX 027" on 14025
                    // the value is 27 and the scale 100, so 14000 + 27 gives 14027. The floor of 1
                    // keeps log10 away from zero.
                    const double scale = std::pow(10.0, std::floor(std::log10(std::max(value, 1.0))) + 1);
                    value = std::floor(kilohertz / scale) * scale + value;
                }
                split = value;
            }
            break;
        }
    }
    // A rejected split also loses its position, so commentBeyond leaves those words in place.
    if (!split || std::fabs(*split - kilohertz) > FARTHEST_KHZ || *split <= 0) return {};
    // Rounded to a hundredth of a kHz.
    return {std::round(*split * 100) / 100, start, length};
}

std::optional<double> splitOf(std::string_view comment, double kilohertz) {
    return readSplit(comment, kilohertz).kilohertz;
}

std::string commentBeyond(std::string_view comment, std::string_view mode, double kilohertz) {
    const SplitText split = readSplit(comment, kilohertz);
    // The blank put in place of the split keeps the words on either side from running together.
    const std::string text = split.kilohertz ? std::string(comment.substr(0, split.at)) + " " +
                                                   std::string(comment.substr(split.at + split.length))
                                             : std::string(comment);
    // A report: RS or RST (59, 599: readability 1 to 5, then 1 to 9), 5NN,
    // or a signed figure in dB (-10, +05, -12dB).
    const auto allDigits = [](std::string_view word) {
        return !word.empty() && std::all_of(word.begin(), word.end(), isDigit);
    };
    const auto isReport = [&](std::string_view word) {
        if (sameIgnoringCase(word, "5nn")) return true;
        if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
            word.remove_prefix(1);
            // The suffix goes only when something stands before it, so "-12dB" becomes "12". A
            // lone "-" leaves an empty word, which allDigits refuses, and it is kept.
            if (word.size() > 2 && sameIgnoringCase(word.substr(word.size() - 2), "db")) word.remove_suffix(2);
            return word.size() <= 2 && allDigits(word);
        }
        // The limit on the first digit keeps "73" in the comment, while "59" and "599" are
        // dropped.
        return (word.size() == 2 || word.size() == 3) && allDigits(word) && word[0] >= '1' && word[0] <= '5' &&
               word.find('0') == std::string_view::npos;
    };
    std::string kept;
    bool modeSeen = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        const std::string_view word = std::string_view(text).substr(start, end - start);
        at = end;
        // Only the first match is dropped; a second mode word stays in the text.
        if (!modeSeen && !mode.empty() && sameIgnoringCase(word, mode)) {
            modeSeen = true;
            continue;
        }
        if (isReport(word)) continue;
        if (!kept.empty()) kept += ' ';
        kept += word;
    }
    return kept;
}

}  // namespace beamheading
