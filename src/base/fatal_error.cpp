#include "fatal_error.h"

#include "text_columns.h"

namespace beamheading {

std::string messageLines(std::string_view message) {
    std::string text;
    for (std::size_t start = 0;;) {
        const std::size_t end = message.find('\n', start);
        text += "beamheading: " + printableText(message.substr(start, end - start)) + "\n";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return text;
}

}  // namespace beamheading
