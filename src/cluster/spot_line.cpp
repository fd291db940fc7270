/*
 * Picks a spot out of one line of text, or gives nothing at the first part that does not fit. The
 * spotter is what stands before the colon, and the rest is split into words that are views of the
 * same line. The first two words are the frequency and the call, the time is sought from the end,
 * and the comment is the stretch left between them.
 */
#include "spot_line.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "base/plain_numbers.h"
#include "base/text_columns.h"
#include "beam/locator.h"

namespace beamheading {

namespace {

bool isCallCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
}

bool isCall(std::string_view text) {
    if (text.empty() || text.size() > 20) return false;
    bool letter = false;
    for (const char c : text) {
        if (!isCallCharacter(c)) return false;
        letter = letter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    return letter;  // a node writes some calls without a digit ("RAEM" is rare); letters are a must
}

// "1234Z": minutes from 00:00.
std::optional<int> minuteOf(std::string_view word) {
    if (word.size() != 5 || (word[4] != 'Z' && word[4] != 'z')) return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        if (word[i] < '0' || word[i] > '9') return std::nullopt;
    }
    const int hours = (word[0] - '0') * 10 + (word[1] - '0'), minutes = (word[2] - '0') * 10 + (word[3] - '0');
    if (hours > 23 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

}  // namespace

std::optional<Spot> parseSpotLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\a')) line.remove_suffix(1);
    // The length is taken after trimming, so trailing blanks and bells don't count against the
    // limit.
    if (line.size() > MOST_SPOT_LINE_BYTES || !line.starts_with("DX de ")) return std::nullopt;
    line.remove_prefix(6);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    Spot spot;
    const std::string_view spotter = trimBlanks(line.substr(0, colon));
    // A spotter with a suffix is judged by what stands before its first '-': W3LPL-2 fails whole
    // and passes as W3LPL. The text stored keeps the suffix.
    if (!isCall(spotter) && !isCall(spotter.substr(0, spotter.find('-')))) return std::nullopt;
    spot.spotter = std::string(spotter);
    const std::vector<std::string_view> words = wordsOf(line.substr(colon + 1));
    if (words.size() < 3) return std::nullopt;
    const std::optional<float> frequency = parseDecimal(words[0]);
    // The negated comparison refuses a NaN as well as zero and less.
    if (!frequency || !(*frequency > 0) || *frequency > 300e6) return std::nullopt;
    // The kHz as written, in double precision (14025.1 is not a float's 14025.099609).
    double kilohertz = 0;
    const auto [end, error] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), kilohertz);
    if (error != std::errc() || end != words[0].data() + words[0].size()) return std::nullopt;  // "+4025.0"
    spot.kilohertz = kilohertz;
    if (!isCall(words[1])) return std::nullopt;
    spot.call = std::string(words[1]);
    // The time: the last word of the form HHMMZ, a locator or a state after it at most.
    std::size_t time = words.size();
    // Tries the last two words, never below index 2, since 0 and 1 are the frequency and the call.
    // In "14025.0 JA1ABC CW 1234Z FN20" index 4 is no time and index 3 is.
    for (std::size_t i = words.size(); i-- > 2 && i + 2 >= words.size();) {
        if (minuteOf(words[i])) {
            time = i;
            break;
        }
    }
    if (time == words.size()) return std::nullopt;
    spot.minuteOfDay = *minuteOf(words[time]);
    if (time + 1 < words.size()) {
        const std::string_view after = words[time + 1];
        // A two-letter state fails the length test and leaves the locator empty.
        if ((after.size() == 4 || after.size() == 6) && parseLocator(after)) spot.spotterLocator = std::string(after);
    }
    // The comment: what lies between the call and the time, as written.
    const char* from = words[1].data() + words[1].size();
    const char* to = words[time].data();
    // Both pointers lie in the same line, and time is at least 2, so the stretch can't be
    // negative.
    spot.comment = wireText(trimBlanks(std::string_view(from, static_cast<std::size_t>(to - from))));
    return spot;
}

}  // namespace beamheading
