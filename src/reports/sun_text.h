#pragma once
// The sun in the reports: a place's sunrise and sunset as the columns and
// the CSV show them, the line under the station's with its own, and the
// line under a path's with the day's grey-line windows.

#include <string>
#include <vector>

#include "beam/beam.h"
#include "console/console.h"
#include "sun/solar_position.h"

namespace beamheading {

/// A place's sunrise and sunset that day: "07:12", or "up" and "up", "down"
/// and "down" with `allDay` the day's whole ("up all day", "down all day")
/// when the sun neither rises nor sets.
struct SunText {
    std::string sunrise;
    std::string sunset;
    std::string allDay;  // empty when it rises and sets
};
SunText sunTextOf(const SolarDay& sun, GeoPosition position);

/// A sunrise or sunset in minutes from DATE's 00:00 UTC as shown: "07:12",
/// or marked "21:47-" on the day before DATE, "00:40+" on the day after.
std::string dayTimeText(double minutes);

/// The Rise and Set columns' value: "07:12  16:30", or the day's whole.
std::string sunColumnsText(const SolarDay& sun, GeoPosition position);

/// A moment of DATE's sun, in minutes from its 00:00 UTC, as ISO 8601 UTC to
/// the minute: "2026-06-20T21:00Z" (the day before or after included).
std::string isoMomentText(const SolarDay& sun, double minutes);

/// The CSV's sunrise and sunset: ISO 8601 UTC moments, "up" or "down" for a
/// day the sun neither rises nor sets, empty for a crossing that does not
/// happen (and near the pole).
std::pair<std::string, std::string> csvSunTimes(const SolarDay& sun, GeoPosition position);

/// "On 2026-12-22, sunrise 12:15, sunset 21:24 UTC at the station".
std::string stationSunText(const SolarDay& sun, GeoPosition station);

/// The line under a path's own with the day's grey-line windows: when both
/// ends are in the twilight band at once.
void writeGreyLineRow(Console& console, const std::vector<Window>& windows);

}  // namespace beamheading
