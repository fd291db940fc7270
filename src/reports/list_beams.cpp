#include "reports.h"

#include "listing_pipeline.h"
#include "masked_number.h"
#include "result_line.h"
#include "station.h"

namespace beamheading {

namespace {

// On the screen each line is led by the city's running number, on the
// printer by nothing.
void writeListingLine(Console& lines, OutputTarget target, long number, const CityRecord& city,
                      const BeamResult& result) {
    std::string_view lead;
    char room[MASK_ROOM_BYTES + 1];
    if (target == OutputTarget::Screen) {
        static constexpr NumberMask countMask(COUNT_MASK);
        const std::string_view digits = formatMaskedNumber(countMask, static_cast<double>(number), room, MASK_ROOM_BYTES);
        room[MASK_ROOM_BYTES] = ' ';  // the space after the running number
        lead = std::string_view(digits.data(), digits.size() + 1);
    }
    writeResultLine(lines, target, lead, city, result);
}

}  // namespace

void listBeams(Console& console, FileSystem& files, OutputTarget target, float& previousHeading) {
    clearScreen(console);
    const StationRecord station = loadStation(files);
    const BeamStation origin = prepareStation(station.latitude, station.longitude);
    RecordReader table = openCityTable(files);
    writeCityLines(console, target, table, origin, "", writeListingLine, previousHeading);
    table.close();
    if (target == OutputTarget::Printer) endPrintJob(console);
}

}  // namespace beamheading
