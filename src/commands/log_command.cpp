/*
 * Counts an operator's logs against the country file and answers questions from the result.
 * loadLogs makes a LogSummary, which runLogCommand prints as a table or CSV; isNeeded and
 * newnessOf judge one EntityLog at a time. The summary's entities stand at the same indexes as the
 * country file's, so the two are walked together. Within an entity, worked and confirmed hold one
 * bit per band, at the place logBandIndex gives, while workedAny and confirmedAny speak for the
 * entity as a whole.
 */
#include "log_command.h"

#include <algorithm>

#include "command_rows.h"
#include "reports/log_report.h"
#include "reports/number_text.h"
#include "text/fatal_error.h"

namespace beamheading {

namespace {

// The bands the table shows: --band's, or 160 m to 6 m.
std::vector<std::string_view> bandsShown(const CommandLine& line) {
    // Walks LOG_BANDS rather than the bands typed, so the columns keep the table's order and a
    // band typed twice still makes one column.
    std::vector<std::string_view> bands;
    for (const std::string_view band : LOG_BANDS) {
        if (line.bands.empty() || std::find(line.bands.begin(), line.bands.end(), band) != line.bands.end()) {
            bands.push_back(band);
        }
    }
    return bands;
}

}  // namespace

LogSummary loadLogs(const CommandDevices& devices, const CommandLine& line, const CountryFile& country, bool points) {
    // Checked before a log is read: a mistyped band ends the command at once, where isNeeded would
    // pass over it without a word.
    for (const std::string& band : line.bands) {
        if (!logBandIndex(band)) throw FatalError("the log's table has the bands 160m to 6m, not " + band);
    }
    LogReading reading;
    reading.points = points;
    reading.note = devices.note;
    const LogSummary summary = readLogs(devices.files, line.logFiles, country, reading);
    if (summary.refused > 0 && devices.note) {
        devices.note(std::to_string(summary.refused) + " record" + (summary.refused == 1 ? "" : "s") +
                     " of the log refused; the rest were read");
    }
    if (line.verbose && devices.note) {
        devices.note(summary.numberTable
                         ? "entities by the DXCC number (" + std::string(DXCC_NUMBER_TABLE) + ") for " +
                               std::to_string(summary.byNumber) + " QSOs, by the call for " +
                               std::to_string(summary.byCall)
                         : "entities by the call (no table of DXCC numbers: install cqrlog-data for one)");
    }
    return summary;
}

bool isNeeded(const EntityLog& entity, const CommandLine& line) {
    const bool confirmed = line.needed == Needed::NotConfirmed;
    if (line.bands.empty()) return !(confirmed ? entity.confirmedAny : entity.workedAny);
    // One missing band is enough. With worked at binary 0101 and a band of index 1, the mask is
    // 0010 and the two share no bit, so the entity is needed and the remaining bands go unread.
    for (const std::string& band : line.bands) {
        const std::optional<int> index = logBandIndex(band);
        if (!index) continue;
        const unsigned bits = confirmed ? entity.confirmed : entity.worked;
        if ((bits & (1u << *index)) == 0) return true;
    }
    return false;
}

std::string_view newnessOf(const EntityLog& entity, std::string_view band, Needed needed) {
    const bool confirmed = needed == Needed::NotConfirmed;
    // The whole entity is judged first, since one never worked also lacks the band's bit and would
    // pass for a new band. With NotConfirmed, a worked but unconfirmed entity is a new one too.
    if (!(confirmed ? entity.confirmedAny : entity.workedAny)) return "new one";
    const std::optional<int> index = logBandIndex(band);
    // A band without an index has no bit to test, so an entity already in the log counts there as
    // nothing new.
    if (index && ((confirmed ? entity.confirmed : entity.worked) & (1u << *index)) == 0) return "new band";
    return "";
}

void runLogCommand(const CommandDevices& devices, const CommandLine& line) {
    const CountryFile country = loadCountryFile(devices, line);
    const LogSummary summary = loadLogs(devices, line, country);
    const std::vector<std::string_view> bands = bandsShown(line);
    Console& console = devices.console;
    const ReportLayout<LogRow> layout = logLayout(bands);
    const CsvLayout<LogRow> csv = logCsvLayout(bands);
    if (line.csv) {
        csv.writeHeader(console);
    } else {
        printLine(console, "Worked and confirmed, " + wholeText(summary.qsos) + " QSOs: C confirmed, W worked only");
        layout.writeHeads(console);
    }
    std::vector<long> workedOnBand(bands.size()), confirmedOnBand(bands.size());
    long worked = 0, confirmed = 0;
    for (std::size_t e = 0; e < country.entities.size(); ++e) {
        const EntityLog& entity = summary.entities[e];
        if (!entity.workedAny) continue;
        LogRow row{
            country.entities[e].primaryPrefix, country.entities[e].name, country.entities[e].facts.continent, {}};
        // Under --band a row needs a worked bit on one of the shown bands; an entity worked
        // elsewhere is left out of the rows and of the entity totals.
        bool shown = line.bands.empty();
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const unsigned bit = 1u << *logBandIndex(bands[b]);
            const bool c = (entity.confirmed & bit) != 0, w = (entity.worked & bit) != 0;
            row.cells.emplace_back(c ? "C" : w ? "W" : ".");
            workedOnBand[b] += w;
            confirmedOnBand[b] += c;
            shown = shown || w;
        }
        if (!shown) continue;
        worked += 1;
        confirmed += entity.confirmedAny;
        if (line.csv) {
            csv.writeRow(console, row);
        } else {
            layout.writeRow(console, row);
        }
    }
    // CSV ends with the last entity, so its rows stay of one kind. The table's counts go through
    // the same layout to stand under their bands.
    if (!line.csv) {
        const auto countRow = [&](std::string_view what, const std::vector<long>& counts) {
            LogRow row{"", what, "", {}};
            for (const long count : counts) row.cells.push_back(std::to_string(count));
            layout.writeRow(console, row);
        };
        countRow("worked on the band", workedOnBand);
        countRow("confirmed on the band", confirmedOnBand);
        std::string totals = wholeText(worked) + " entities worked, " + wholeText(confirmed) + " confirmed; " +
                             wholeText(summary.qsos) + " QSOs";
        if (summary.refused > 0)
            totals += ", " + wholeText(summary.refused) + (summary.refused == 1 ? " record" : " records") + " refused";
        if (summary.unknownEntity > 0) totals += ", " + wholeText(summary.unknownEntity) + " of no entity";
        printLine(console, totals);
    }
    flushConsole(console);
}

}  // namespace beamheading
