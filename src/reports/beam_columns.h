#pragma once
// The columns every report of a place shares, as rows of its layout: the
// locator, the heading and distance, the long path's, the sun's rise and
// set; on the screen and in the CSV. A row type is any with a `position`
// and a `path` (BeamRow, CallRow).
//
//      Grid   Head  Miles LPhead  LP mi   Rise    Set
//    IO91wm   52.2  3,364  232.2 21,493  07:12  16:30

#include <cmath>
#include <vector>

#include "base/plain_numbers.h"
#include "beam/beam_values.h"
#include "beam/locator.h"
#include "numbers/masked_number.h"
#include "numbers/number_text.h"
#include "report_columns.h"
#include "sun_text.h"

namespace beamheading {

/// Which columns a report has besides the heading and the distance.
struct WideColumns {
    bool longPath = false;
    bool kilometres = false;
    bool locators = false;
    const SolarDay* sun = nullptr;  // with --sun: each place's sunrise and sunset that day
};

/// The groups that go to a second line, last first, when a line can't hold them.
enum ColumnGroup : int { STAYS = 0, LONG_PATH_GROUP = 1, SUN_GROUP = 2 };

inline constexpr int NUMBER_WIDTH = 7;

/// Appends the shared columns, as the options ask, to a layout's own.
template <typename Row>
void addBeamColumns(std::vector<Column<Row>>& columns, const WideColumns& options) {
    static constexpr NumberMask HEADING("#####.#");
    const bool km = options.kilometres;
    const auto number = [](std::string_view head, int group, auto text) {
        return Column<Row>{head, 0, NUMBER_WIDTH, Align::Right, Overflow::Push, group, text, CellText::Ascii};
    };
    if (options.locators) {
        columns.push_back(
            number("Grid", STAYS, [](std::string& out, const Row& row) { out += locatorOf(row.position); }));
    }
    columns.push_back(number("Head", STAYS, [](std::string& out, const Row& row) {
        if (hasHeading(row.path.distanceMiles)) appendMaskedNumber(out, HEADING, headingToTenth(row.path.headingDeg));
    }));
    columns.push_back(number(km ? "km" : "Miles", STAYS, [km](std::string& out, const Row& row) {
        appendDistanceColumn(out, row.path.distanceMiles, km);
    }));
    if (options.longPath) {
        columns.push_back(number("LPhead", LONG_PATH_GROUP, [](std::string& out, const Row& row) {
            if (hasHeading(row.path.distanceMiles)) {
                appendMaskedNumber(out, HEADING, longPathHeadingToTenth(row.path.headingDeg));
            }
        }));
        columns.push_back(number(km ? "LP km" : "LP mi", LONG_PATH_GROUP, [km](std::string& out, const Row& row) {
            appendDistanceColumn(out, longPathMiles(row.path.distanceMiles), km);
        }));
    }
    if (options.sun != nullptr) {
        const SolarDay* sun = options.sun;
        columns.push_back({"Rise    Set", 0, 2 * NUMBER_WIDTH, Align::Right, Overflow::Push, SUN_GROUP,
                           [sun](std::string& out, const Row& row) { out += sunColumnsText(*sun, row.position); },
                           CellText::Ascii});
    }
}

/// The CSV's columns of a place, whatever else is asked: its position, its
/// locator, both paths in both units, and with the sun its rise and set.
///
///   latitude_n,longitude_e,locator,heading,distance_mi,distance_km,
///   long_path_heading,long_path_distance_mi,long_path_distance_km[,sunrise_utc,sunset_utc]
///
/// Positions are decimal degrees, north and EAST positive, seven significant
/// digits; headings and distances have one decimal.
template <typename Row>
void addBeamCsvColumns(std::vector<CsvColumn<Row>>& columns, const SolarDay* sun) {
    constexpr int DIGITS = 7;
    columns.push_back({"latitude_n", [](std::string& out, const Row& row) {
                           out += significantText(row.position.latitude, DIGITS);
                       }});
    columns.push_back({"longitude_e", [](std::string& out, const Row& row) {
                           out += significantText(-row.position.longitude, DIGITS);
                       }});
    columns.push_back({"locator", [](std::string& out, const Row& row) { out += locatorOf(row.position); }});
    // A place that is the station itself has no heading.
    const auto located = [](const Row& row) { return hasHeading(row.path.distanceMiles); };
    columns.push_back({"heading", [located](std::string& out, const Row& row) {
                           if (located(row)) appendOneDecimal(out, headingToTenth(row.path.headingDeg));
                       }});
    columns.push_back(
        {"distance_mi", [](std::string& out, const Row& row) { appendOneDecimal(out, row.path.distanceMiles); }});
    columns.push_back({"distance_km", [](std::string& out, const Row& row) {
                           appendOneDecimal(out, kilometresOf(row.path.distanceMiles));
                       }});
    columns.push_back({"long_path_heading", [located](std::string& out, const Row& row) {
                           if (located(row)) appendOneDecimal(out, longPathHeadingToTenth(row.path.headingDeg));
                       }});
    columns.push_back({"long_path_distance_mi", [](std::string& out, const Row& row) {
                           appendOneDecimal(out, longPathMiles(row.path.distanceMiles));
                       }});
    columns.push_back({"long_path_distance_km", [](std::string& out, const Row& row) {
                           appendOneDecimal(out, kilometresOf(longPathMiles(row.path.distanceMiles)));
                       }});
    if (sun != nullptr) {
        // Both of a place's times from one working-out of its day, as two
        // fields; a crossing that does not happen that day is an empty one.
        columns.push_back({"sunrise_utc,sunset_utc", [sun](std::string& out, const Row& row) {
                               const auto [sunrise, sunset] = csvSunTimes(*sun, row.position);
                               out += sunrise;
                               out += ',';
                               out += sunset;
                           }});
    }
}

}  // namespace beamheading
