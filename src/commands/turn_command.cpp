/*
 * Either passes a given heading straight on to turnBeamTo, or reads the rotator once and lists the
 * rows whose heading lies near the beam. Those rows, from the entities or the table, are gathered
 * first and then picked by index, so the sort moves only small pairs.
 */
#include "turn_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/fatal_error.h"
#include "command_rows.h"
#include "numbers/number_text.h"
#include "places/kept_rows.h"
#include "reports/result_line.h"
#include "rotator/rotctld_client.h"

namespace beamheading {

namespace {

// Places within this many degrees of the beam are "where it points".
constexpr double NEAR_DEGREES = 10;

std::string degrees(double value) { return oneDecimalText(headingToTenth(value)); }

}  // namespace

void runTurnCommand(const CommandDevices& devices, const CommandLine& line) {
    if (line.turnHeading) {
        turnBeamTo(devices, line, *line.turnHeading);
        return;
    }
    // With mapEntities the source is asked for the station alone: the rows then come from the
    // country file and need only its position.
    CommandSource source =
        openSource(devices.files, line, line.mapEntities ? Reads::Station : Reads::StationAndTable, devices.note);
    const std::unique_ptr<RotatorLink> link = connectToRotator(rotatorAddressOf(devices, line), 5, devices.network);
    const double beam = headingOfAzimuth(beamAzimuth(*link));
    KeptRows rows;
    if (line.mapEntities) {
        rows = entityRows(loadCountryFile(devices, line), source.station.position);
    } else {
        forEachRow(source, line, [&](const BeamRow& row) { rows.add(row); });
    }
    std::vector<std::pair<double, std::size_t>> near;  // degrees off the beam, row
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The remainder folds the difference into -180 to 180, so north is no barrier: heading 358
        // with the beam at 4 gives 354, folded to -6, so 6 off.
        const double off = std::fabs(std::remainder(rows.at(i).path.headingDeg - beam, 360.0));
        if (off <= NEAR_DEGREES) near.emplace_back(off, i);
    }
    // Stable, so rows equally far off keep the order they were added in.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Console& console = devices.console;
    // The 10 in both texts is written out: a change to NEAR_DEGREES must be made here too.
    printLine(console, "The beam points at " + degrees(beam) + " degrees" +
                           (near.empty() ? "; nothing lies within 10 degrees of it." : "; within 10 degrees of it:"));
    for (const auto& [off, i] : near) {
        const BeamRow row = rows.at(i);
        writeResultLine(console, OutputTarget::Screen, "     ", row.name, row.stateCountry,
                        {headingToTenth(row.path.headingDeg), row.path.distanceMiles});
    }
    flushConsole(console);
}

}  // namespace beamheading
