#include "record_format.h"

#include <cmath>
#include <cstdio>

#include "fatal_error.h"

namespace beamheading {

bool isStorableText(std::string_view text) {
    return text.find_first_of("\"\n") == std::string_view::npos;
}

std::string formatNumberField(float value) {
    if (!std::isfinite(value)) throw FatalError("a number that is not finite can't be stored");
    if (value == 0.0f) return "0";  // never "-0"
    // %G with seven digits is exactly the field's form: seven significant
    // digits, trailing zeros and a bare point dropped, and the exponent
    // form (E, sign, two digits for a float) only for very small or large
    // values. The program never sets a locale, so the point stays a point.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    return std::string(text, static_cast<std::size_t>(length));
}

std::string formatRecordLine(std::initializer_list<RecordField> fields) {
    std::string line;
    bool first = true;
    for (const RecordField& field : fields) {
        if (!first) line += ',';
        first = false;
        if (const auto* text = std::get_if<std::string_view>(&field)) {
            if (!isStorableText(*text)) {
                throw FatalError("the text \"" + std::string(*text) +
                                 "\" holds a double quote or a line end, which a data file can't store");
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
