#include "reports.h"

#include "masked_number.h"
#include "result_line.h"
#include "station.h"

namespace beamheading {

void listBeams(Console& console, FileSystem& files, OutputTarget target, float& previousHeading) {
    clearScreen(console);
    const StationRecord station = loadStation(files);
    const BeamStation origin({station.latitude, station.longitude});
    RecordReader table = openCityTable(files);
    static constexpr NumberMask countMask(COUNT_MASK);
    CityRecord city;
    for (long count = 1; !table.atEnd(); ++count) {
        readCity(table, city);
        const BeamResult result = computeBeam(origin, {city.latitude, city.longitude}, previousHeading);
        previousHeading = result.headingDeg;
        // On the screen each line is led by the city's running number and a
        // space, on the printer by nothing.
        const std::string lead = target == OutputTarget::Screen ? formatMaskedNumber(countMask, count) + " " : "";
        writeResultLine(console, target, lead, city, result);
    }
    table.close();
    if (target == OutputTarget::Printer) endPrintJob(console);
}

}  // namespace beamheading
