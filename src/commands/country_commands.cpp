/*
 * Reports the entities of the country file with the beam to each from the station, either for
 * calls typed or read from input, or as a list of entities filtered and sorted. Both commands load
 * the station and the files first, make their rows with callRowOf and pass them to one CallLines,
 * which writes the heads when it is built and then a line for each row. The call command writes
 * while it goes and saves the calls it cannot place for an error at the end. The dxcc command
 * gathers its rows before writing, because the order may depend on them all.
 */
#include "country_commands.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "base/fatal_error.h"
#include "command_rows.h"
#include "country/call_lookup.h"
#include "numbers/number_text.h"
#include "reports/call_report.h"
#include "reports/sun_text.h"
#include "reports/wide_report.h"
#include "usage_error.h"

namespace beamheading {

namespace {

// facts comes apart from entity because the two commands differ: a call brings the facts found for
// it, while the dxcc list passes the entity's own. Position, zones and beam follow facts; the
// prefix and the name follow entity.
CallRow callRowOf(long number, std::string_view call, const Entity& entity, const EntityFacts& facts,
                  const GreatCircleStation& station) {
    const GeoPosition position{facts.latitude, facts.longitude};
    return {number,       call,          entity.primaryPrefix, entity.name, facts.continent,
            facts.cqZone, facts.ituZone, facts.utcOffset,      position,    greatCirclePath(station, position)};
}

// The command's lines, in its layout: CSV, or the lines with the columns asked.
class CallLines {
public:
    // Building the object already writes output, so whatever can fail should be loaded before it.
    // CSV gets its header and no station line, which would not be a row of the table.
    CallLines(Console& console, const CommandLine& line, const ReportStation& station, bool withCall,
              const SolarDay* sun, const CountryFile& file)
        : console_(console), withCall_(withCall), station_(station), sun_(sun) {
        if (line.csv) {
            csv_.emplace(callCsvLayout(withCall, sun));
            csv_->writeHeader(console_);
            return;
        }
        const WideColumns columns{line.longPath, line.kilometres, line.locators, sun};
        // The calls are handed over so the Call column can fit them, which is why they must be
        // complete by now; dxcc passes null and has no such column.
        layout_.emplace(callLayout(columns, withCall ? &line.calls : nullptr));
        writeStationLine(console_, station, sun,
                         file.version.empty() ? std::string_view("of no version") : file.version);
        layout_->writeHeads(console_);
    }
    void write(const CallRow& row) {
        // Exactly one of csv_ and layout_ is filled by the constructor, so testing csv_ is enough
        // to choose. Returning here also keeps grey line rows out of the CSV.
        if (csv_) {
            csv_->writeRow(console_, row);
            return;
        }
        layout_->writeRow(console_, row);
        // A call's path: its grey line that day.
        if (withCall_ && sun_ != nullptr) {
            writeGreyLineRow(console_, greyLineWindows(*sun_, station_.position.latitude, station_.position.longitude,
                                                       row.position.latitude, row.position.longitude));
        }
    }

private:
    Console& console_;
    bool withCall_;
    ReportStation station_;
    // Borrowed from the caller, whose SolarDay must outlast this object; null without --sun.
    const SolarDay* sun_;
    std::optional<CsvLayout<CallRow>> csv_;
    std::optional<ReportLayout<CallRow>> layout_;
};

// A call typed may be no call sign at all: said as its reason. A call of
// an entity with call areas is placed at its area.
PlacedCall entityOfTyped(const CountryFile& file, const CallAreas* areas, const std::string& call, bool contestEntities,
                         long today) {
    // Contest entities skip the areas: their area is null even where a table of areas is loaded.
    if (isCallSign(call)) {
        if (contestEntities) return {entityOfCall(file, call, true), nullptr};
        return placeCall(file, areas, call, today);
    }
    PlacedCall none{};
    // A null entity is the sign of failure the caller tests; matched then holds the reason, which
    // is printed in the row and again in the final error.
    none.found.entity = nullptr;
    none.found.matched = "not a call sign: letters, digits and '/' only";
    return none;
}

ReportStation stationOf(const CommandDevices& devices, const CommandLine& line) {
    return openSource(devices.files, line, Reads::Station).station;
}

}  // namespace

void runCallCommand(const CommandDevices& devices, const CommandLine& line) {
    const ReportStation station = stationOf(devices, line);
    const CountryFile file = loadCountryFile(devices, line);
    const std::optional<CallAreas> areas = loadCallAreas(devices, line);
    const long today = todayOf(devices);
    const GreatCircleStation from(station.position);
    const std::optional<SolarDay> sun = solarDayOf(devices, line);
    // call -: the calls of standard input too, read before the first line is
    // written (the Call column is as wide as the longest).
    CommandLine withInput = line;
    // The options are const, so the calls from input are merged into the copy, and the copy is
    // what CallLines must be given.
    if (line.callsFromInput) {
        std::vector<std::string> read;
        for (std::string text; devices.console.keyboard.readLine(text);) {
            // Splits at blanks, commas and carriage returns. In "W1AW, K1ABC" the first call runs
            // from 0 to 4, the search then skips to 6 and takes the second. At the line's end
            // find_first_of gives npos, which min turns into the text's size, and the next search
            // ends the loop.
            for (std::size_t at = 0; (at = text.find_first_not_of(" \t,\r", at)) != std::string::npos;) {
                const std::size_t end = std::min(text.find_first_of(" \t,\r", at), text.size());
                read.push_back(text.substr(at, end - at));
                at = end;
            }
        }
        // The calls from input go in where inputCallsAt puts them, among those typed: with A and B
        // typed, 1 as the place and X and Y read, the order is A, X, Y, B.
        withInput.calls.insert(withInput.calls.begin() + static_cast<std::ptrdiff_t>(line.inputCallsAt),
                               std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    }
    // Thrown before CallLines is built, so no heads are written above an empty report.
    if (withInput.calls.empty())
        throw UsageError("call needs at least one call sign or prefix: none came on standard input");
    CallLines lines(devices.console, withInput, station, true, sun ? &*sun : nullptr, file);
    std::vector<std::string> unknown;
    std::optional<TurnTarget> first;
    long answered = 0;
    long number = 1;
    for (const std::string& call : withInput.calls) {
        const PlacedCall placed = entityOfTyped(file, areas ? &*areas : nullptr, call, line.allEntities, today);
        const CallEntity& found = placed.found;
        // An unknown call does not stop the run: it uses up its number like the others, so the
        // numbers keep matching the order of the calls.
        if (found.entity == nullptr) {
            // Said in its place among the lines, and again at the end.
            if (!line.csv) writeNoEntityRow(devices.console, number, call, found.matched);
            unknown.push_back(call + " (" + found.matched + ")");
        } else {
            CallRow row = callRowOf(number, call, *found.entity, found.facts, from);
            // Its area where it has one, the line saying so in place of the entity's name.
            std::string middle;
            if (placed.area != nullptr) {
                row.area = placed.area->name;
                // In the CSV the entity's name stays and the area is told by row.area alone; in
                // the columns the area takes the name's place.
                if (!line.csv) row.entity = placed.area->name;
            } else if (areas && !line.allEntities && hasAreas(*areas, *found.entity) && !line.csv) {
                // Its entity has areas, none of them its: the entity's point, said so.
                middle = found.entity->name + " (its middle)";
                // middle is declared above the branches so that its text is still alive when the
                // row is written.
                row.entity = middle;
            }
            lines.write(row);
            // The first call answered becomes the target, not the first typed: if the first is
            // unknown and the second is found, the beam goes to the second.
            if (answered++ == 0) {
                first = TurnTarget{call, shownHeading(row.path.headingDeg, line.longPath)};
            }
        }
        ++number;
    }
    // The report is flushed before the turn, which may take a while or throw, so the lines are out
    // by then.
    flushConsole(devices.console);
    turnToFirstPlace(devices, line, first, answered);
    // The error comes after the turn, so an unknown call fails the command without keeping the
    // beam from the first one answered.
    if (!unknown.empty()) {
        std::string list;
        for (const std::string& call : unknown) list += "\n  " + call;
        throw FatalError("no entity of " + file.name + " for:" + list);
    }
}

void runDxccCommand(const CommandDevices& devices, const CommandLine& line) {
    const ReportStation station = stationOf(devices, line);
    const CountryFile file = loadCountryFile(devices, line);
    const GreatCircleStation from(station.position);
    std::optional<LogSummary> log;
    if (line.needed != Needed::No) log = loadLogs(devices, line, file);
    // The # column: the DXCC number, where the table of numbers is at hand;
    // else the entity's place in the file.
    const std::unordered_map<std::size_t, long> numbers = dxccNumbersOfLine(devices, line, file);
    std::vector<CallRow> rows;
    long number = 1;
    // Goes by index because the log's entities and the map of DXCC numbers are both keyed by an
    // entity's place in the file.
    for (std::size_t index = 0; index < file.entities.size(); ++index) {
        const Entity& entity = file.entities[index];
        if (!entity.dxcc && !line.allEntities) continue;
        if (log && !isNeeded(log->entities[index], line.bands, line.needed)) continue;
        if (!line.continent.empty() && entity.facts.continent != line.continent) continue;
        const auto numbered = numbers.find(index);
        // Three cases: no table at all gives the running count, an entity in the table its number,
        // and an entity the table lacks 0. The count rises for kept rows alone, so the third one
        // kept shows 3 even if it is ninth in the file.
        const long shown = numbers.empty() ? number : numbered != numbers.end() ? numbered->second : 0;
        ++number;
        rows.push_back(callRowOf(shown, "", entity, entity.facts, from));
    }
    if (rows.empty() && devices.note) {
        devices.note(line.continent == "AN"
                         ? "no entity of " + file.name +
                               " is in AN:\nthe country file puts Antarctica's on other continents (SA)"
                         : "no entity of " + file.name + " is what was asked");
    }
    // The sort is stable, so rows with equal keys stay in the file's order. Numbers were given
    // before this and move with their rows.
    const auto by = [&](auto key) {
        std::stable_sort(rows.begin(), rows.end(), [&](const CallRow& a, const CallRow& b) { return key(a) < key(b); });
    };
    switch (line.sort) {
    case SortOrder::Table: break;
    // Compared to a tenth of a degree, so 45.01 and 45.04 count as equal and keep the file's
    // order.
    case SortOrder::Heading: by([](const CallRow& row) { return headingToTenth(row.path.headingDeg); }); break;
    case SortOrder::Distance: by([](const CallRow& row) { return row.path.distanceMiles; }); break;
    case SortOrder::Name: by([](const CallRow& row) { return row.entity; }); break;
    case SortOrder::Prefix: by([](const CallRow& row) { return row.primaryPrefix; }); break;
    }
    const std::optional<SolarDay> sun = solarDayOf(devices, line);
    CallLines lines(devices.console, line, station, false, sun ? &*sun : nullptr, file);
    for (const CallRow& row : rows) lines.write(row);
    // The hunting list's total, against the table of numbers where there is
    // one, counted under the bands and the continent asked for.
    if (log && !line.csv && !line.allEntities) {
        long current = 0;
        for (const Entity& entity : file.entities) {
            // The condition adds 1 or 0. This count from the country file is the fallback, and the
            // one used with a continent; without a continent, the log's own total replaces it when
            // above zero.
            current += entity.dxcc && (line.continent.empty() || entity.facts.continent == line.continent);
        }
        if (line.continent.empty() && log->currentEntities > 0) current = log->currentEntities;
        long deleted = 0;
        for (const auto& [dxcc, gone] : log->deleted) deleted += gone.log.workedAny;
        std::string bands;
        // The first band brings " on " and later ones a comma, so 20m and 40m give " on 20m, 40m"
        // and no bands give nothing.
        for (const std::string& band : line.bands) bands += (bands.empty() ? " on " : ", ") + band;
        // With 12 rows, those bands, 340 current entities and 2 deleted ones worked, the line
        // reads "12 needed on 20m, 40m of 340 current; 2 deleted worked".
        printLine(devices.console, wholeText(static_cast<long>(rows.size())) + " needed" + bands + " of " +
                                       wholeText(current) + " current" +
                                       (line.continent.empty() ? "" : " in " + line.continent) + "; " +
                                       wholeText(deleted) + " deleted worked");
    }
    flushConsole(devices.console);
}

}  // namespace beamheading
