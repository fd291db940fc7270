#include "fatal_error.h"

#include <cstring>

#include "text_columns.h"

namespace beamheading {

namespace {

constexpr std::string_view PREFIX = "beamheading: ";
constexpr int MESSAGE_COLUMNS = 80;

// One line of the message, broken at blanks where it would pass column 80
// (a word longer than the line is left whole).
void appendWrapped(std::string& text, std::string line) {
    const int room = MESSAGE_COLUMNS - static_cast<int>(PREFIX.size());
    while (columnsOf(line) > room) {
        std::size_t cut = std::string::npos;
        for (std::size_t blank = line.find(' '); blank != std::string::npos; blank = line.find(' ', blank + 1)) {
            if (columnsOf(std::string_view(line).substr(0, blank)) > room) break;
            cut = blank;
        }
        if (cut == std::string::npos || cut == 0) break;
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
