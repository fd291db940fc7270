#include "csv_report.h"

#include "beam_values.h"
#include "locator.h"
#include "number_text.h"
#include "plain_numbers.h"

namespace beamheading {

namespace {

constexpr int POSITION_DIGITS = 7;

void endRecord(Console& console) {
    printAscii(console, OutputTarget::Screen, "\r");
    endLine(console, OutputTarget::Screen);
}

}  // namespace

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

void writeCsvHeader(Console& console) {
    printAscii(console, OutputTarget::Screen,
               "number,name,state_country,latitude_n,longitude_e,locator,heading,distance_mi,distance_km,"
               "long_path_heading,long_path_distance_mi,long_path_distance_km");
    endRecord(console);
}

void writeCsvRow(Console& console, const BeamRow& row) {
    const GreatCirclePath& beam = row.path;
    const double longMiles = longPathMiles(beam.distanceMiles);
    const std::string fields[] = {
        std::to_string(row.number),
        csvField(row.name),
        csvField(row.stateCountry),
        significantText(row.position.latitude, POSITION_DIGITS),
        significantText(-row.position.longitude, POSITION_DIGITS),
        locatorOf(row.position),
        oneDecimalText(headingToTenth(beam.headingDeg)),
        oneDecimalText(beam.distanceMiles),
        oneDecimalText(kilometresOf(beam.distanceMiles)),
        oneDecimalText(longPathHeadingToTenth(beam.headingDeg)),
        oneDecimalText(longMiles),
        oneDecimalText(kilometresOf(longMiles)),
    };
    std::string line;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) line += ',';
        line += fields[i];
    }
    // The table's bytes go out as they are: the file is data, not a screen.
    printText(console, OutputTarget::Screen, line, 0);
    endRecord(console);
}

}  // namespace beamheading
