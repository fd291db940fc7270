/*
 * Counts the entities worked and confirmed in the logs and writes them as a table or as CSV. The
 * country file is read first, because the summary of the logs keeps its entities in the same order
 * and the two are walked by one index. Current entities come first, then deleted ones, then, in
 * the table only, the totals. Notes on modes that could not be counted follow once the report is
 * flushed.
 */
#include "log_command.h"

#include <algorithm>

#include "base/fatal_error.h"
#include "command_rows.h"
#include "numbers/number_text.h"
#include "reports/log_report.h"

namespace beamheading {

namespace {

// The bands the table shows: --band's, or 160 m to 6 m and the bands above
// that the log has QSOs on.
std::vector<std::string_view> bandsShown(const CommandLine& line, const LogSummary& summary) {
    std::vector<std::string_view> bands;
    // Going through LOG_BANDS, not through what was typed, gives the columns in band order and a
    // band named twice only one column.
    for (int i = 0; i < LOG_BAND_COUNT; ++i) {
        const std::string_view band = LOG_BANDS[i];
        const bool asked = std::find(line.bands.begin(), line.bands.end(), band) != line.bands.end();
        // Bit i of bandsPresent stands for LOG_BANDS[i], the same numbering as in the worked and
        // confirmed masks.
        const bool shown = i < LOG_HF_BAND_COUNT || (summary.bandsPresent & (1u << i)) != 0;
        // A band asked for gets its column even when the log has nothing on it.
        if (line.bands.empty() ? shown : asked) bands.push_back(band);
    }
    return bands;
}

}  // namespace

void runLogCommand(const CommandDevices& devices, const CommandLine& line) {
    const CountryFile country = loadCountryFile(devices, line);
    const LogSummary summary = loadLogs(devices, line, country);
    const std::vector<std::string_view> bands = bandsShown(line, summary);
    Console& console = devices.console;
    const ReportLayout<LogRow> layout = logLayout(bands);
    const CsvLayout<LogRow> csv = logCsvLayout(bands);
    // CSV gets neither the title nor the totals, so that what follows the header is rows of
    // entities only.
    if (line.csv) {
        csv.writeHeader(console);
    } else {
        printLine(console, "Worked and confirmed, " + wholeText(summary.qsos) + " QSOs: C confirmed, W worked only");
        layout.writeHeads(console);
    }
    // One count for each column, by the same index as bands.
    std::vector<long> workedOnBand(bands.size()), confirmedOnBand(bands.size());
    long worked = 0, confirmed = 0;
    for (std::size_t e = 0; e < country.entities.size(); ++e) {
        const EntityLog& entity = summary.entities[e];
        if (!entity.workedAny) continue;
        LogRow row{
            country.entities[e].primaryPrefix, country.entities[e].name, country.entities[e].facts.continent, {}};
        // One rule with --band: worked and confirmed on the bands asked for.
        bool shown = line.bands.empty(), confirmedShown = line.bands.empty() && entity.confirmedAny;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            // The bit comes from the band's place in LOG_BANDS, not from the column: with
            // --band=20m the column is 0, but the bit is still that of 20m. The index is there to
            // read, since bands holds names from LOG_BANDS only.
            const unsigned bit = 1u << *logBandIndex(bands[b]);
            const bool c = (entity.confirmed & bit) != 0, w = (entity.worked & bit) != 0;
            // Confirmed goes before worked, so a band with both shows C.
            row.cells.emplace_back(c ? "C" : w ? "W" : ".");
            workedOnBand[b] += w;
            confirmedOnBand[b] += c;
            shown = shown || w;
            confirmedShown = confirmedShown || c;
        }
        // Without --band, shown began true: an entity worked only on QSOs of no band keeps its
        // row, all dots. With --band it needs a W or C from a worked band asked for.
        if (!shown) continue;
        worked += 1;
        confirmed += confirmedShown;
        if (line.csv) {
            csv.writeRow(console, row);
        } else {
            layout.writeRow(console, row);
        }
    }
    // A deleted entity's QSOs: apart, after the current entities, "(del)"
    // for their prefix.
    long deletedWorked = 0;
    // These add nothing to the column counts, so the Total rows are of current entities alone.
    for (const auto& [number, gone] : summary.deleted) {
        LogRow row{"(del)", gone.name, "", {}};
        bool shown = line.bands.empty();
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const unsigned bit = 1u << *logBandIndex(bands[b]);
            const bool c = (gone.log.confirmed & bit) != 0, w = (gone.log.worked & bit) != 0;
            row.cells.emplace_back(c ? "C" : w ? "W" : ".");
            shown = shown || w;
        }
        if (!shown) continue;
        ++deletedWorked;
        if (line.csv) {
            csv.writeRow(console, row);
        } else {
            layout.writeRow(console, row);
        }
    }
    if (!line.csv) {
        const auto countRow = [&](std::string_view what, const std::vector<long>& counts) {
            LogRow row{"Total", what, "", {}};
            for (const long count : counts) row.cells.push_back(std::to_string(count));
            layout.writeRow(console, row);
        };
        countRow("worked", workedOnBand);
        countRow("confirmed", confirmedOnBand);
        std::string totals = wholeText(worked) + " entities worked, " + wholeText(confirmed) + " confirmed; ";
        // With 120 current entities and 2 deleted ones worked, this adds "122 with the deleted".
        if (deletedWorked > 0) totals += wholeText(worked + deletedWorked) + " with the deleted; ";
        totals += wholeText(summary.qsos) + " QSOs";
        if (summary.refused > 0)
            totals += ", " + wholeText(summary.refused) + (summary.refused == 1 ? " record" : " records") + " refused";
        if (summary.unknownEntity > 0) totals += ", " + wholeText(summary.unknownEntity) + " of no entity";
        if (summary.noBand > 0) totals += ", " + wholeText(summary.noBand) + " of no band";
        printLine(console, totals);
    }
    // The report is sent out before any note is given.
    flushConsole(console);
    if (summary.noMode > 0 && devices.note) {
        devices.note(wholeText(summary.noMode) + (summary.noMode == 1 ? " QSO has" : " QSOs have") +
                     " no MODE: counted for the entity and band, for no mode");
    }
    for (const auto& [mode, count] : summary.unknownModes) {
        // The note function may be unset, and calling an empty one would throw.
        if (!devices.note) break;
        devices.note(wholeText(count) + (count == 1 ? " QSO" : " QSOs") + " of mode " + printableText(mode) +
                     ", which ADIF doesn't define: counted for the entity and band, for no mode");
    }
}

}  // namespace beamheading
