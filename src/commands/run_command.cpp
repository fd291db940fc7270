/*
 * Sends each parsed command to its own function, and runs the place reports (list, find, to)
 * itself. A report flows one way: names typed for to become positions, the source yields rows, one
 * writer chosen from the options prints them, and the first row printed is kept as the place the
 * beam may be turned to. The desk and spots streams get a replaced clock when --at is given, so
 * what they reckon from the clock follows that moment.
 */
#include <algorithm>
#include <functional>

#include "command_rows.h"
#include "commands.h"
#include "country/named_places.h"
#include "country_commands.h"
#include "desk_command.h"
#include "log_command.h"
#include "map_command.h"
#include "numbers/masked_number.h"
#include "numbers/number_text.h"
#include "places/kept_rows.h"
#include "qso_command.h"
#include "reports/csv_report.h"
#include "reports/result_line.h"
#include "reports/sun_text.h"
#include "reports/wide_report.h"
#include "spots_command.h"
#include "station_command.h"
#include "time_text.h"
#include "tune_command.h"
#include "turn_command.h"

namespace beamheading {

namespace {

// The interactive listing's lines: list leads each with its running number,
// find with a space, to with the position's place among those typed.
void writeListingRow(Console& console, const CommandLine& line, const BeamRow& row) {
    // Static and constexpr, so the mask is worked out once at compile time and not for each row.
    static constexpr NumberMask COUNT(COUNT_MASK);
    if (line.command == Command::Find) {
        writeResultLine(console, OutputTarget::Screen, " ", row.name, row.stateCountry, row.path);
        return;
    }
    const std::string lead = formatMaskedNumber(COUNT, row.number) + " ";
    if (line.command == Command::List) {
        writeResultLine(console, OutputTarget::Screen, lead, row.name, row.stateCountry, row.path);
        return;
    }
    // to's own arithmetic, shown as the command line shows a heading.
    printAscii(console, OutputTarget::Screen, lead);
    printFileText(console, OutputTarget::Screen, row.name);
    if (!hasHeading(row.path.distanceMiles)) {
        // The station's own place: a distance of 0 and no heading to give.
        tabTo(console, OutputTarget::Screen, DISTANCE_COLUMN);
        printAscii(console, OutputTarget::Screen, distanceColumn(row.path.distanceMiles, false) + " miles");
        endLine(console, OutputTarget::Screen);
        return;
    }
    writeBeamColumns(console, OutputTarget::Screen, {headingToTenth(row.path.headingDeg), row.path.distanceMiles});
}

// find that matched nothing says so on standard error (the status stays 0).
std::string noMatchNote(const CommandLine& line) {
    std::string note = "no name in the city table begins with \"" + line.prefix + "\"";
    return note + (line.ignoreCase ? ", case and accents set aside"
                                   : "\n(letter case counts: -i sets case and accents aside)");
}

// to's calls, prefixes and cities put where they are, as the desk's box
// finds them: a word may name several cities (each a row), and one that
// names none ends the command before anything is written.
CommandLine withPlacesFound(const CommandDevices& devices, const CommandLine& typed) {
    const auto byName = [](const TypedPosition& target) { return target.byName; };
    // With no name to look up the line goes back as typed, and the country file and city table are
    // not read for it here.
    if (std::none_of(typed.targets.begin(), typed.targets.end(), byName)) return typed;
    const CountryFile country = loadCountryFile(devices, typed);
    const std::optional<CallAreas> areas = loadCallAreas(devices, typed);
    KeptRows cities;
    // The table is read under a copy without targets, since the names among them are not yet
    // places; its rows are kept because each name is looked up among the whole set.
    CommandLine table = typed;
    table.targets.clear();
    CommandSource source = openSource(devices.files, table, Reads::StationAndTable, devices.note);
    forEachRow(source, table, [&](const BeamRow& row) { cities.add(row); });
    CommandLine line = typed;
    line.targets.clear();
    for (const TypedPosition& target : typed.targets) {
        // Positions pass through unchanged and names are replaced where they stood, so the typed
        // order holds: a position, a name matching two cities and another position give four rows
        // in that order.
        if (!target.byName) {
            line.targets.push_back(target);
            continue;
        }
        const PlacesNamed named =
            placesNamed(target.text, &cities, &country, cities.size() + 1, areas ? &*areas : nullptr, todayOf(devices));
        if (named.places.empty()) throw FatalError("to " + target.text + ": " + named.why);
        for (const NamedPlace& place : named.places) {
            line.targets.push_back({placeTitle(place, target.text), place.position});
        }
    }
    return line;
}

void writeReport(const CommandDevices& devices, const CommandLine& typed) {
    // Looked up before the first header or row is written, so a name that finds nothing leaves no
    // half report. The rest of the function works from line, whose targets all have positions.
    const CommandLine line = typed.command == Command::To ? withPlacesFound(devices, typed) : typed;
    Console& console = devices.console;
    // The targets of to bring their own positions, so the station is enough for it; list and find
    // need the table as well.
    CommandSource source = openSource(
        devices.files, line, line.command == Command::To ? Reads::Station : Reads::StationAndTable, devices.note);
    const std::optional<SolarDay> sun = solarDayOf(devices, line);
    const SolarDay* day = sun ? &*sun : nullptr;
    const WideColumns columns{line.longPath, line.kilometres, line.locators, day};
    std::function<void(const BeamRow&)> write;
    // Both layouts are declared outside the branches because the writers capture them by reference
    // and run after the branch has ended; moved inside, they would be gone by the first row.
    std::optional<CsvLayout<BeamRow>> csv;
    std::optional<ReportLayout<BeamRow>> layout;
    // The first test that holds decides: with --csv the wide layout is not built, whatever wide
    // options came with it.
    if (line.csv) {
        csv.emplace(placeCsvLayout(day));
        csv->writeHeader(console);
        write = [&](const BeamRow& row) { csv->writeRow(console, row); };
    } else if (line.wideReport()) {
        layout.emplace(placeLayout(columns));
        writeWideHeader(console, source.station, columns, *layout);
        write = [&](const BeamRow& row) {
            layout->writeRow(console, row);
            // A path's grey line, for the positions of to.
            if (day != nullptr && line.command == Command::To) {
                writeGreyLineRow(
                    console, greyLineWindows(*day, source.station.position.latitude, source.station.position.longitude,
                                             row.position.latitude, row.position.longitude));
            }
        };
    } else {
        write = [&](const BeamRow& row) { writeListingRow(console, line, row); };
    }
    long written = 0;
    std::optional<TurnTarget> first;
    // Each row passes through here in the order printed, so first is the top row after any
    // sorting, not the first one read. Its name is copied into a string because first is used
    // after the row's own call has ended.
    const auto writeAndCount = [&](const BeamRow& row) {
        write(row);
        if (written++ == 0) {
            first = TurnTarget{std::string(row.name), shownHeading(row.path.headingDeg, line.longPath)};
        }
    };
    // Table order is written as it is read, row by row; a sort has to hold every row before it can
    // print the first.
    if (line.sort == SortOrder::Table) {
        forEachRow(source, line, writeAndCount);
    } else {
        KeptRows rows;
        forEachRow(source, line, [&](const BeamRow& row) { rows.add(row); });
        rows.sort(line.sort);
        for (std::size_t i = 0; i < rows.size(); ++i) writeAndCount(rows.at(i));
    }
    // Flushed ahead of the note and the turn, so that the report is out before either has
    // something to say or fails.
    flushConsole(console);
    if (written == 0 && line.command == Command::Find && devices.note) devices.note(noMatchNote(line));
    // Called after an empty report too, with first unset and written 0; what follows from that is
    // decided there.
    turnToFirstPlace(devices, line, first, written);
}

// A stream's commands on a clock set to --at's moment: spots replayed from a
// recording are heard on their own day, their sun and repeats as they were.
void runStreamCommand(const CommandDevices& devices, const CommandLine& line,
                      void (*run)(const CommandDevices&, const CommandLine&)) {
    if (!line.atTime) {
        run(devices, line);
        return;
    }
    // The replaced clock lives in this frame and serves the run below, so run must be done with it
    // when it returns.
    ClockSetTo clock(devices.clock, momentOfTime(*line.atTime, devices.clock.utcSeconds()));
    // Filled by position: a field added to CommandDevices has to be passed on here as well, in its
    // place, or a stream under --at would go without it.
    CommandDevices moved{devices.console, devices.files,    devices.note,   devices.landFile,
                         devices.rotator, devices.terminal, clock,          devices.cluster,
                         devices.rig,     devices.network,  devices.columns, devices.emptyVariables,
                         devices.log};
    run(moved, line);
}

}  // namespace

void runCommand(const CommandDevices& devices, const CommandLine& line) {
    // There is no default, so a compiler that checks enum switches can point at a Command without
    // a case; at run time such a command would return having done nothing.
    switch (line.command) {
    case Command::Map: runMapCommand(devices, line); return;
    case Command::Call: runCallCommand(devices, line); return;
    case Command::Dxcc: runDxccCommand(devices, line); return;
    case Command::Turn: runTurnCommand(devices, line); return;
    case Command::Tune: runTuneCommand(devices, line); return;
    case Command::Desk: runStreamCommand(devices, line, runDeskCommand); return;
    case Command::Spots: runStreamCommand(devices, line, runSpotsCommand); return;
    case Command::Log: runLogCommand(devices, line); return;
    case Command::Qso: runQsoCommand(devices, line); return;
    case Command::Station: runStationCommand(devices, line); return;
    case Command::List:
    case Command::Find:
    case Command::To: writeReport(devices, line); return;
    }
}

}  // namespace beamheading
