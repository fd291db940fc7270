#include "reports.h"

#include "masked_number.h"
#include "result_line.h"
#include "station.h"

namespace beamheading {

void listBeams(Console& console, FileSystem& files, OutputTarget target, float& previousHeading) {
    clearScreen(console);
    const StationRecord station = loadStation(files);
    RecordReader table = openCityTable(files);
    CityRecord city;
    std::string lead;
    for (long count = 1; !table.atEnd(); ++count) {
        readCity(table, city);
        const BeamResult result =
            computeBeam(station.latitude, station.longitude, city.latitude, city.longitude, previousHeading);
        previousHeading = result.headingDeg;
        if (target == OutputTarget::Screen) {
            lead = formatMaskedNumber(COUNT_MASK, static_cast<double>(count));
            lead += ' ';
        }
        writeResultLine(console, target, lead, city, result);
    }
    table.close();
    if (target == OutputTarget::Printer) console.printer.endJob();
}

}  // namespace beamheading
