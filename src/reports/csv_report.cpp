#include "csv_report.h"

#include "beam_values.h"
#include "locator.h"
#include "number_text.h"
#include "plain_numbers.h"
#include "wide_report.h"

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

void writeCsvHeader(Console& console, const SolarDay* sun) { writeCsvHeaderOf(console, "number,name,state_country", sun); }

void writeCsvRow(Console& console, const BeamRow& row, const SolarDay* sun) {
    writeCsvRecord(console, {std::to_string(row.number), csvField(row.name), csvField(row.stateCountry)}, row.position,
                   row.path, sun);
}

void writeCsvRecord(Console& console, std::vector<std::string> fields, GeoPosition position, const GreatCirclePath& path,
                    const SolarDay* sun) {
    const double longMiles = longPathMiles(path.distanceMiles);
    for (std::string& field : std::vector<std::string>{
             significantText(position.latitude, POSITION_DIGITS),
             significantText(-position.longitude, POSITION_DIGITS),
             locatorOf(position),
             oneDecimalText(headingToTenth(path.headingDeg)),
             oneDecimalText(path.distanceMiles),
             oneDecimalText(kilometresOf(path.distanceMiles)),
             oneDecimalText(longPathHeadingToTenth(path.headingDeg)),
             oneDecimalText(longMiles),
             oneDecimalText(kilometresOf(longMiles)),
         }) {
        fields.push_back(std::move(field));
    }
    if (sun != nullptr) {
        const SunText text = sunTextOf(*sun, position);
        fields.push_back(text.sunrise);
        fields.push_back(text.sunset);
    }
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += fields[i];
    }
    // The table's bytes go out as they are: the file is data, not a screen.
    printText(console, OutputTarget::Screen, line, 0);
    endRecord(console);
}

void writeCsvHeaderOf(Console& console, std::string_view leading, const SolarDay* sun) {
    printAscii(console, OutputTarget::Screen, leading);
    printAscii(console, OutputTarget::Screen,
               ",latitude_n,longitude_e,locator,heading,distance_mi,distance_km,"
               "long_path_heading,long_path_distance_mi,long_path_distance_km");
    if (sun != nullptr) printAscii(console, OutputTarget::Screen, ",sunrise_utc,sunset_utc");
    endRecord(console);
}

}  // namespace beamheading
