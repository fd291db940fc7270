#include "reports.h"

#include "masked_number.h"
#include "result_line.h"
#include "station.h"

namespace beamheading {

void listBeams(Console& console, FileSystem& files, OutputTarget target, float& previousHeading) {
    clearScreen(console);
    const StationRecord station = loadStation(files);
    const BeamStation origin = prepareStation(station.latitude, station.longitude);
    RecordReader table = openCityTable(files);
    CityRecord city;
    static constexpr NumberMask countMask(COUNT_MASK);
    char room[MASK_ROOM_BYTES + 1];
    room[MASK_ROOM_BYTES] = ' ';  // the space after the running number
    std::string_view lead;
    for (long count = 1; !table.atEnd(); ++count) {
        readCity(table, city);
        const BeamResult result = computeBeam(origin, city.latitude, city.longitude, previousHeading);
        previousHeading = result.headingDeg;
        if (target == OutputTarget::Screen) {
            const std::string_view number = formatMaskedNumber(countMask, static_cast<double>(count), room, MASK_ROOM_BYTES);
            lead = std::string_view(number.data(), number.size() + 1);
        }
        writeResultLine(console, target, lead, city, result);
    }
    table.close();
    if (target == OutputTarget::Printer) endPrintJob(console);
}

}  // namespace beamheading
