#include "record_format.h"

#include <cmath>

#include "base/fatal_error.h"
#include "base/plain_numbers.h"
#include "base/text_columns.h"

namespace beamheading {

bool isStorableText(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::string formatNumberField(float value) {
    if (!std::isfinite(value)) throw FatalError("a number that is not finite can't be stored");
    // Seven significant digits in the general form of printf's %G: trailing
    // zeros and a bare point dropped, the exponent form (E, sign, two digits
    // for a float) only for very small or large values, never "-0".
    std::string text = significantText(value, 7);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

std::string formatRecordLine(std::initializer_list<RecordField> fields) {
    std::string line;
    bool first = true;
    for (const RecordField& field : fields) {
        if (!first) line += ',';
        first = false;
        if (const auto* text = std::get_if<std::string_view>(&field)) {
            if (!isStorableText(*text)) {
                throw FatalError("the text \"" + printableText(*text) +
                                 "\" holds a double quote or a control character, which a data file can't store");
            }
            line += '"';
            line += *text;
            line += '"';
        } else {
            line += formatNumberField(std::get<float>(field));
        }
    }
    line += "\r\n";
    return line;
}

}  // namespace beamheading
