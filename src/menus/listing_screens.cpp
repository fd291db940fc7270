/*
 * Lists beam headings and distances from the operator's station to the cities of the table. Both
 * screens follow one path: the station's position goes into a BeamWorker, listTable runs the
 * table's records through it and a NameFilter, and a callback writes each resulting row with
 * writeResultLine. They differ in filter, output target and the lead before each line.
 */
#include "listing_screens.h"

#include "datafiles/station.h"
#include "numbers/masked_number.h"
#include "reports/beam_listing.h"
#include "reports/result_line.h"

namespace beamheading {

namespace {

// Read again on every call, so a station entered since the last listing counts in the next one.
GeoPosition stationOf(FileSystem& files) {
    const StationRecord station = loadStation(files);
    return {station.latitude, station.longitude};
}

}  // namespace

void listBeams(Console& console, FileSystem& files, OutputTarget target, float& previousHeading) {
    clearScreen(console);
    BeamWorker beams(stationOf(files), Arithmetic::Listing, previousHeading);
    RecordReader table = openCityTable(files);
    static constexpr NumberMask countMask(COUNT_MASK);
    listTable(table, beams, NameFilter{}, [&](const BeamRow& row) {
        // On the screen each line is led by the city's running number and a
        // space, on the printer by nothing.
        const std::string lead = target == OutputTarget::Screen ? formatMaskedNumber(countMask, row.number) + " " : "";
        writeResultLine(console, target, lead, row.name, row.stateCountry, row.path);
    });
    // Ends the job only after the last row, so that the whole listing is one job; the screen has
    // none to end.
    if (target == OutputTarget::Printer) endPrintJob(console);
}

void findCity(Console& console, FileSystem& files, float& previousHeading) {
    clearScreen(console);
    printLine(console, "This option will attempt to match a city to the information you");
    printLine(console, "supply.  If you are not sure how to spell a city's name, just enter");
    printLine(console, "the first few letters and the computer will show all names that ");
    printLine(console, "begin with those same letters.  Please capitalize the first letter ONLY!");
    printLine(console, "");
    printLine(console, "");
    printText(console, "City's name :");
    // The label is already on the screen, hence the empty prompt here.
    const NameFilter filter{NameFilter::Match::Prefix, askText(console, "")};
    clearScreen(console);
    BeamWorker beams(stationOf(files), Arithmetic::Listing, previousHeading);
    RecordReader table = openCityTable(files);
    listTable(table, beams, filter, [&](const BeamRow& row) {
        writeResultLine(console, OutputTarget::Screen, " ", row.name, row.stateCountry, row.path);
    });
    // Written even when no city matched, so an empty result still gets an answer; the pause then
    // keeps the lines readable until Enter.
    printLine(console, "That is all the matches I was able to find, press enter to continue");
    waitForEnter(console);
}

}  // namespace beamheading
