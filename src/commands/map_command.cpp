#include "map_command.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "base/fatal_error.h"
#include "base/search_fold.h"
#include "base/text_columns.h"
#include "command_rows.h"
#include "country/call_areas.h"
#include "country/call_lookup.h"
#include "datafiles/shipped_data.h"
#include "map/beam_map.h"
#include "map/land_outlines.h"
#include "numbers/number_text.h"
#include "places/kept_rows.h"
#include "sun/calendar.h"
#include "time_text.h"
#include "usage_error.h"

namespace beamheading {

namespace {

// A fault of the file -o names, found before any work is done.
void checkDestination(FileSystem& files, const std::string& outputFile) {
    const std::filesystem::path path(outputFile);
    const EntryKind kind = files.kindOf(outputFile);
    // A path such as maps/ ends in a separator and has no file name, so it is refused even where
    // no such folder exists yet.
    if (!path.has_filename() || kind == EntryKind::Folder) {
        throw FatalError("-o " + outputFile + " is a folder: give the map a file name");
    }
    if (kind == EntryKind::Other) {
        throw FatalError("-o " + outputFile + " is a device, a FIFO or a socket, not a file: give the map a file name");
    }
    // A bare name such as map.svg has no parent path; the current folder stands in for it.
    const std::string parent = path.has_parent_path() ? path.parent_path().string() : ".";
    if (files.kindOf(parent) != EntryKind::Folder) {
        throw FatalError("cannot write the map to " + outputFile + ": there is no folder " + parent +
                         "; make it first");
    }
}

// One QSO as its mark's title says it: "JA1ABC 20m CW 2026-05-01 confirmed".
void appendQsoTitle(std::string& title, const QsoPoint& qso) {
    appendPrintable(title, qso.call.substr(0, 20));
    title += ' ';
    title += qso.band >= 0 ? std::string_view(LOG_BANDS[qso.band]) : std::string_view("no band");
    if (!qso.mode.empty()) {
        title += ' ';
        appendPrintable(title, qso.mode.substr(0, 12));
    }
    const std::string_view date = qso.date.substr(0, 8);
    if (!date.empty()) {
        title += ' ';
        if (date.size() == 8) {
            for (const std::string_view part : {date.substr(0, 4), std::string_view("-"), date.substr(4, 2),
                                                std::string_view("-"), date.substr(6, 2)}) {
                appendPrintable(title, part);
            }
        } else {
            appendPrintable(title, date);
        }
    }
    title += qso.confirmed ? " confirmed" : " not confirmed";
}

// The log's QSOs (of `bands`, or all) as marks, taken as the log is read:
// those of one band at one place are one mark, which would hide all but one
// of them, its title saying how many and the first few; drawn in the order
// of each mark's last QSO, so that the mark on top at a place is the band
// last worked there.
class QsoMarks {
public:
    explicit QsoMarks(const std::vector<std::string>& bands) : bands_(bands) {}

    void add(const QsoPoint& qso) {
        ++heard_;
        // --band: those bands' QSOs only (--mode took its QSOs already).
        const bool shown = bands_.empty() || (qso.band >= 0 && std::find(bands_.begin(), bands_.end(),
                                                                          LOG_BANDS[qso.band]) != bands_.end());
        if (!shown) return;
        const auto [at, added] =
            markAt_.try_emplace({qso.band, qso.position.latitude, qso.position.longitude}, marks_.size());
        if (added) marks_.push_back({qso.position, qso.band, 0, 0, {}});
        Mark& mark = marks_[at->second];
        mark.last = heard_;
        if (mark.count++ < TITLED) {
            if (!mark.titles.empty()) mark.titles += '\n';
            appendQsoTitle(mark.titles, qso);
        }
    }

    std::vector<MapSettings::Qso> drawn(const GeoPosition& station) {
        std::sort(marks_.begin(), marks_.end(), [](const Mark& a, const Mark& b) { return a.last < b.last; });
        const GreatCircleStation from(station);
        std::vector<MapSettings::Qso> marks;
        marks.reserve(marks_.size());
        for (Mark& mark : marks_) {
            std::string title;
            if (mark.count > 1) {
                title = std::to_string(mark.count);
                title += " QSOs here on ";
                title += mark.band >= 0 ? std::string_view(LOG_BANDS[mark.band]) : std::string_view("no band");
                title += ":\n";
            }
            title += mark.titles;
            if (mark.count > TITLED) {
                title += "\nand ";
                title += std::to_string(mark.count - TITLED);
                title += " more";
            }
            marks.push_back({greatCirclePath(from, mark.position), mark.band, std::move(title)});
        }
        return marks;
    }

private:
    static constexpr long TITLED = 3;  // the QSOs a mark's title names
    struct Mark {
        GeoPosition position;
        int band;
        long last;  // its last QSO, by the order they came
        long count;
        std::string titles;
    };
    struct PlaceKey {
        int band;
        double latitude, longitude;
        bool operator==(const PlaceKey&) const = default;
    };
    struct PlaceHash {
        std::size_t operator()(const PlaceKey& key) const {
            const std::hash<double> hash;
            return hash(key.latitude) * 31 + hash(key.longitude) * 7 + static_cast<std::size_t>(key.band);
        }
    };
    const std::vector<std::string>& bands_;
    std::vector<Mark> marks_;
    std::unordered_map<PlaceKey, std::size_t, PlaceHash> markAt_;
    long heard_ = 0;
};

}  // namespace

void runMapCommand(const CommandDevices& devices, const CommandLine& line) {
    // 150 KB of SVG is no use on a terminal, as a compressor's output is not.
    if (line.outputFile.empty() && devices.terminal) {
        throw UsageError("map writes SVG, not for a terminal: give -o FILE, or > map.svg");
    }
    if (!line.outputFile.empty()) checkDestination(devices.files, line.outputFile);
    const std::optional<LandOutlines> land = loadLand(devices);
    CommandSource source =
        openSource(devices.files, line, line.mapEntities ? Reads::Station : Reads::StationAndTable, devices.note);
    KeptRows cities;
    MapSettings settings;
    settings.size = line.mapSize;
    settings.kilometres = line.kilometres;
    settings.ringStep = line.ringStep;
    if (const std::optional<MapRadius> radius = mapRadiusOf(line)) {
        settings.radiusMiles = radius->miles;
        settings.radiusText = radius->text;
        settings.ringKilometres = radius->text.ends_with(" km");
    }
    // A path's word finds its cities as find -i does: case and accents aside.
    for (const std::string& word : line.pathPrefixes) settings.paths.push_back(foldForSearch(word));
    settings.longPath = line.longPath;
    if (line.atTime) {
        const UtcSeconds moment = momentOfTime(*line.atTime, devices.clock.utcSeconds());
        settings.sunMoment = static_cast<double>(moment);
        settings.sunMomentText =
            dateText(moment) + " " + timeOfDayText(static_cast<double>(moment - midnightOf(moment)) / 60) + " UTC";
    }
    std::optional<CountryFile> country;
    if (line.mapEntities || !line.logFiles.empty()) country = loadCountryFile(devices, line);
    std::optional<LogSummary> log;
    if (!line.logFiles.empty()) {
        QsoMarks marks(line.bands);
        log = loadLogs(devices, line, *country, [&](const QsoPoint& qso) { marks.add(qso); });
        settings.qsoBands.assign(std::begin(LOG_BANDS), std::end(LOG_BANDS));
        settings.qsoBandsShown.assign(LOG_BAND_COUNT, false);  // the legend lists the bands drawn
        settings.qsos = marks.drawn(source.station.position);
        for (const MapSettings::Qso& mark : settings.qsos) {
            if (mark.band >= 0) settings.qsoBandsShown[static_cast<std::size_t>(mark.band)] = true;
        }
    }
    if (line.mapEntities) {
        const CountryFile& file = *country;
        cities = entityRows(file, source.station.position);
        if (log) {
            // The entities worked, confirmed and needed, told apart: on the
            // bands of --band where it is given (--mode took its QSOs already).
            unsigned bands = 0;
            for (const std::string& band : line.bands) bands |= 1u << *logBandIndex(band);
            for (std::size_t e = 0; e < file.entities.size(); ++e) {
                if (!file.entities[e].dxcc) continue;
                const EntityLog& worked = log->entities[e];
                const bool confirmed = bands != 0 ? (worked.confirmed & bands) != 0 : worked.confirmedAny;
                const bool anyWorked = bands != 0 ? (worked.worked & bands) != 0 : worked.workedAny;
                settings.cityClasses.push_back(confirmed ? "confirmed" : anyWorked ? "worked" : "needed");
            }
            std::string which;
            for (const std::string& band : line.bands) which += (which.empty() ? "" : ", ") + band;
            if (line.modeGroup) which += (which.empty() ? "" : ", ") + std::string(modeGroupName(*line.modeGroup));
            if (!which.empty()) settings.cityClassesOf = "(" + which + ")";
        }
        // --to names a call sign or prefix: the path goes to its entity, a
        // call's to its area where it has one (a mark of its own, named so).
        const std::optional<CallAreas> areas = loadCallAreas(devices, line);
        const long day = settings.sunMoment ? dayNumberOf(static_cast<UtcSeconds>(*settings.sunMoment)) : todayOf(devices);
        const GreatCircleStation from(source.station.position);
        settings.exactPathNames = true;
        settings.paths.clear();
        for (const std::string& call : line.pathPrefixes) {
            // A label the map shows (an entity's primary prefix, CE9, 3D2/r,
            // 1S), typed back, is that entity; anything else a call sign.
            const auto labelled = std::find_if(file.entities.begin(), file.entities.end(), [&](const Entity& entity) {
                return entity.dxcc && sameIgnoringCase(entity.primaryPrefix, call);
            });
            if (labelled != file.entities.end()) {
                settings.paths.push_back(labelled->primaryPrefix);
                continue;
            }
            const PlacedCall placed = placeCall(file, areas ? &*areas : nullptr, call, day);
            const CallEntity& found = placed.found;
            if (found.entity == nullptr)
                throw FatalError("--to " + call + ": no entity of " + file.name + " (" + found.matched + ")");
            const GeoPosition at{found.facts.latitude, found.facts.longitude};
            if (at.latitude == found.entity->facts.latitude && at.longitude == found.entity->facts.longitude) {
                settings.paths.push_back(found.entity->primaryPrefix);
                continue;
            }
            std::string name = upperAsciiText(call);
            cities.add({static_cast<long>(cities.size()) + 1,
                        name,
                        placed.area != nullptr ? std::string_view(placed.area->name) : found.entity->name,
                        at,
                        greatCirclePath(from, at)});
            settings.paths.push_back(std::move(name));
        }
    } else {
        forEachRow(source, line, [&](const BeamRow& row) { cities.add(row); });
    }
    // A path to nowhere is a fault, said before anything is written.
    for (const std::string& path : settings.paths) {
        bool found = false;
        for (std::size_t i = 0; i < cities.size() && !found; ++i) found = pathGoesTo(settings, path, cities.at(i).name);
        if (!found) {
            const std::string typed = line.pathPrefixes[static_cast<std::size_t>(&path - settings.paths.data())];
            throw FatalError("--to " + typed + ": no place of the city table begins so; nothing was drawn");
        }
    }
    // Written as it is made: a map of a million cities is never held whole.
    const LandOutlines* drawnLand = land ? &*land : nullptr;
    if (line.outputFile.empty()) {
        drawBeamMap(settings, source.station, cities, drawnLand,
                    [&](std::string_view piece) { devices.console.screen.write(piece); });
        devices.console.screen.flush();
    } else {
        devices.files.replaceWholeAsMade(line.outputFile, [&](const ByteSink& write) {
            drawBeamMap(settings, source.station, cities, drawnLand, write);
        });
    }
}

}  // namespace beamheading
