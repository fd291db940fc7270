#include "fatal_error.h"

#include <cstring>
#include <vector>

#include "text_columns.h"

namespace beamheading {

namespace {

constexpr std::string_view PREFIX = "beamheading: ";
constexpr int MESSAGE_COLUMNS = 80;

// Where a line may be broken: at a blank, but not inside a quoted word
// ('a b', a quote opening after a blank or a bracket) nor between two parts
// of a path with a blank in it (/home/pre fix/x, a '/' on both sides).
std::vector<bool> breakableBlanks(std::string_view line) {
    std::vector<bool> breakable(line.size(), false);
    bool quoted = false;
    const auto isPathPart = [&](std::size_t from, std::size_t to) {
        return line.substr(from, to - from).find('/') != std::string_view::npos;
    };
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '\'') {
            const bool opens = at == 0 || line[at - 1] == ' ' || line[at - 1] == '(';
            if (!quoted && opens && line.find('\'', at + 1) != std::string_view::npos) {
                quoted = true;
            } else if (quoted && (at + 1 == line.size() || std::string_view(" ,.;:)").find(line[at + 1]) !=
                                                               std::string_view::npos)) {
                quoted = false;
            }
        }
        if (c != ' ' || quoted) continue;
        const std::size_t before = line.rfind(' ', at == 0 ? 0 : at - 1);
        const std::size_t wordStart = before == std::string_view::npos || before >= at ? 0 : before + 1;
        const std::size_t after = std::min(line.find(' ', at + 1), line.size());
        breakable[at] = !(isPathPart(wordStart, at) && isPathPart(at + 1, after));
    }
    return breakable;
}

// One line of the message, broken where it would pass column 80 (in a
// terminal's columns). A word longer than the line goes on a line of its
// own, and what follows it is broken as ever.
void appendWrapped(std::string& text, std::string line) {
    const int room = MESSAGE_COLUMNS - static_cast<int>(PREFIX.size());
    while (columnsOf(line) > room) {
        const std::vector<bool> breakable = breakableBlanks(line);
        std::size_t cut = std::string::npos;
        for (std::size_t at = 1; at < line.size(); ++at) {
            if (!breakable[at]) continue;
            const bool past = columnsOf(std::string_view(line).substr(0, at)) > room;
            if (past && cut != std::string::npos) break;
            cut = at;
            if (past) break;
        }
        if (cut == std::string::npos) break;
        text += std::string(PREFIX) + line.substr(0, cut) + "\n";
        line.erase(0, cut + 1);
    }
    text += std::string(PREFIX) + line + "\n";
}

}  // namespace

std::string messageLines(std::string_view message) {
    std::string text;
    for (std::size_t start = 0;;) {
        const std::size_t end = message.find('\n', start);
        appendWrapped(text, printableText(message.substr(start, end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return text;
}

namespace {

// strerror_r is the XSI one (an int) or GNU's (the text), as the C library has it.
[[maybe_unused]] const char* errorTextOf(int, const char* buffer) { return buffer; }
[[maybe_unused]] const char* errorTextOf(const char* text, const char*) { return text; }

}  // namespace

std::string systemErrorText(int error) {
    char buffer[256] = "";
#ifdef _WIN32
    strerror_s(buffer, sizeof buffer, error);
    return buffer;
#else
    return errorTextOf(strerror_r(error, buffer, sizeof buffer), buffer);
#endif
}

}  // namespace beamheading
