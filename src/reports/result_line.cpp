#include "result_line.h"

#include "masked_number.h"
#include "text_columns.h"

namespace beamheading {

namespace {

// C0 controls, DEL, and the C1 controls U+0080 to U+009F (C2 80 to C2 9F in
// UTF-8), which some terminals obey as well.
bool startsControl(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return true;
    return byte == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

void printFromFile(Console& console, OutputTarget target, std::string_view text) {
    const int columns = printableColumns(text);
    if (columns >= 0) {
        printText(console, target, text, columns);
    } else {
        printText(console, target, printableText(text));
    }
}

}  // namespace

std::string printableText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (startsControl(text, at)) {
            if (static_cast<unsigned char>(text[at]) == 0xC2) ++at;
            shown += '?';
        } else {
            shown += text[at];
        }
    }
    return shown;
}

void writeResultLine(Console& console, OutputTarget target, std::string_view lead, const CityRecord& city,
                     const BeamResult& result) {
    static constexpr NumberMask heading(HEADING_MASK);
    static constexpr NumberMask distance(DISTANCE_MASK);
    char room[MASK_ROOM_BYTES];
    printText(console, target, lead);
    printFromFile(console, target, city.name);
    printAscii(console, target, ", ");
    printFromFile(console, target, city.stateCountry);
    tabTo(console, target, HEADING_COLUMN);
    printAscii(console, target, formatMaskedNumber(heading, result.headingDeg, room, sizeof room));
    printAscii(console, target, " degrees");
    tabTo(console, target, DISTANCE_COLUMN);
    printAscii(console, target, formatMaskedNumber(distance, result.distanceMiles, room, sizeof room));
    printAscii(console, target, " miles");
    endLine(console, target);
}

}  // namespace beamheading
