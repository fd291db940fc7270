/*
 * Turns the beam through a rotator link, or reads where it points and lists the places near that
 * heading. A bare heading and the first place of a report go through the same turning routine,
 * which draws progress on a terminal, prints the outcome and throws if the beam ends short. The
 * query instead gathers rows from the table or the entities, keeps those near the beam and sorts
 * them by how far off they are.
 */
#include "turn_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "command_rows.h"
#include "reports/kept_rows.h"
#include "reports/number_text.h"
#include "reports/result_line.h"
#include "rotator/rotctld_client.h"
#include "rotator/turning.h"
#include "text/fatal_error.h"

namespace beamheading {

namespace {

// Places within this many degrees of the beam are "where it points".
constexpr double NEAR_DEGREES = 10;

std::string degrees(double value) { return oneDecimalText(headingToTenth(value)); }

// The command line's rotator wins over the one in devices; localhost with the default rotctld port
// is used when both are empty.
std::unique_ptr<RotatorLink> linkFor(const CommandDevices& devices, const CommandLine& line) {
    std::string address = !line.rotator.empty() ? line.rotator : devices.rotator;
    if (address.empty()) address = "localhost:" + std::to_string(ROTCTLD_PORT);
    return connectToRotator(address, 5);
}

void turnTo(const CommandDevices& devices, const CommandLine& line, double heading) {
    const std::unique_ptr<RotatorLink> link = linkFor(devices, line);
    Console& console = devices.console;
    TurnSettings settings;
    settings.tolerance = line.tolerance;
    settings.waitSeconds = line.waitSeconds;
    settings.wait = !line.noWait;
    // Called with the heading where the beam stopped. It captures locals by reference, so it may
    // be called only while this function is running.
    settings.stoppedBySignal = [&](double stopped) {
        // Blanks the progress line, which has no line end of its own, so that the message doesn't
        // mix with its remains.
        if (devices.terminal) console.screen.write("\r" + std::string(70, ' ') + "\r");
        printLine(console, "Stopped by a signal: the beam points at " + degrees(stopped) + " degrees (asked " +
                               degrees(heading) + ").");
        flushConsole(console);
    };
    const auto progress = [&](double now, double target) {
        if (!devices.terminal) return;
        // The remainder gives the short way round: from 350 to 10 the difference is -340, which
        // becomes 20 degrees to go. This measures the angle left, not the path the rotator takes.
        const double toGo = std::fabs(std::remainder(target - now, 360.0));
        console.screen.write("\rThe beam points at " + degrees(now) + " degrees, turning to " + degrees(target) + ", " +
                             degrees(toGo) + " to go   ");
        console.screen.flush();
    };
    const TurnOutcome outcome = turnBeam(*link, devices.clock, heading, settings, progress);
    if (devices.terminal && settings.wait) console.screen.write("\r" + std::string(70, ' ') + "\r");
    // Without waiting, the azimuth is only where the beam is now, so this returns before the
    // arrival test and a turn still under way is no error.
    if (!settings.wait) {
        printLine(console, "The beam is sent to " + degrees(heading) + " degrees (it points at " +
                               degrees(outcome.azimuth) + " now).");
        flushConsole(console);
        return;
    }
    const std::string closing =
        "The beam points at " + degrees(outcome.azimuth) + " degrees (asked " + degrees(heading) + ").";
    // Written and flushed before the throw, so the final heading is on the output even when the
    // turn fails.
    printLine(console, closing);
    flushConsole(console);
    if (!outcome.arrived) {
        throw FatalError("the beam stopped at " + degrees(outcome.azimuth) + " degrees, short of " + degrees(heading) +
                         ": " + outcome.why);
    }
}

}  // namespace

void turnToFirstPlace(const CommandDevices& devices, const CommandLine& line, const std::optional<TurnTarget>& first,
                      long places) {
    // An empty first means the report wrote no place, and no link is opened.
    if (!line.turnBeam || !first) return;
    if (places > 1) {
        printLine(devices.console,
                  "Turning to the first of " + std::to_string(places) + " places, " + first->name + ".");
    }
    turnTo(devices, line, first->heading);
}

void runTurnCommand(const CommandDevices& devices, const CommandLine& line) {
    if (line.turnHeading) {
        turnTo(devices, line, *line.turnHeading);
        return;
    }
    // Entities come from the country file, so the source then needs to read only the station,
    // whose position the headings start from.
    CommandSource source =
        openSource(devices.files, line, line.mapEntities ? Reads::Station : Reads::StationAndTable, devices.note);
    const std::unique_ptr<RotatorLink> link = linkFor(devices, line);
    const double beam = headingOfAzimuth(beamAzimuth(*link));
    KeptRows rows;
    if (line.mapEntities) {
        rows = entityRows(loadCountryFile(devices, line), source.station.position);
    } else {
        forEachRow(source, line, [&](const BeamRow& row) { rows.add(row); });
    }
    std::vector<std::pair<double, std::size_t>> near;  // degrees off the beam, row
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Compared around the circle: a place at 355 with the beam at 3 is 8 degrees off, not 352.
        const double off = std::fabs(std::remainder(rows.at(i).path.headingDeg - beam, 360.0));
        if (off <= NEAR_DEGREES) near.emplace_back(off, i);
    }
    // Stable, so places equally far off keep the order in which they were read.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Console& console = devices.console;
    printLine(console, "The beam points at " + degrees(beam) + " degrees" +
                           (near.empty() ? "; nothing lies within 10 degrees of it." : "; within 10 degrees of it:"));
    for (const auto& [off, i] : near) {
        const BeamRow row = rows.at(i);
        // The line shows the place's own heading, not its distance from the beam.
        writeResultLine(console, OutputTarget::Screen, "     ", row.name, row.stateCountry,
                        {headingToTenth(row.path.headingDeg), row.path.distanceMiles});
    }
    flushConsole(console);
}

}  // namespace beamheading
