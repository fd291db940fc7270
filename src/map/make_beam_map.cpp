/*
 * Collects the station, the cities and the settings for one beam map and hands them to
 * drawBeamMap. The row loop has to finish first, as the drawing takes the whole list of cities at
 * once.
 */
#include "beam_map.h"
#include "beam_rows.h"
#include "map.h"

namespace beamheading {

std::string makeBeamMap(FileSystem& files, const CommandLine& line, const LandOutlines* land) {
    const ReportStation station = reportStationOf(files, line);
    std::optional<RecordReader> table = openTableFor(files, line);
    std::vector<MapCity> cities;
    forEachRow(table, line, station, [&](const BeamRow& row) {
        // The texts are copied into strings of the list's own, which outlives the callback.
        cities.push_back({std::string(row.name), std::string(row.stateCountry), row.result});
    });
    const MapSettings settings{line.mapSize, line.kilometres, line.ringStep, line.hasPathPrefix, line.pathPrefix};
    return drawBeamMap(settings, station, cities, land);
}

}  // namespace beamheading
