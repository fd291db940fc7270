#include "sun_text.h"

#include <algorithm>

#include "number_text.h"
#include "sun/calendar.h"

namespace beamheading {

SunText sunTextOf(const SolarDay& sun, GeoPosition position) {
    const SunTimes times = sun.sunTimes(position.latitude, position.longitude);
    switch (times.kind) {
    case SunTimes::Kind::UpAllDay: return {"up", "up", "up all day"};
    case SunTimes::Kind::DownAllDay: return {"down", "down", "down all day"};
    case SunTimes::Kind::NearThePole: return {"", "", "near the pole"};
    case SunTimes::Kind::RisesAndSets: break;
    }
    // A crossing that does not happen that day (the first or last day of the
    // midnight sun) is "--"; the CSV leaves it empty.
    return {times.rises ? timeOfDayText(times.sunrise) : "--", times.sets ? timeOfDayText(times.sunset) : "--", ""};
}

std::string sunColumnsText(const SolarDay& sun, GeoPosition position) {
    const SunText text = sunTextOf(sun, position);
    if (!text.allDay.empty()) return text.allDay;
    // Each time right-aligned in its own column: "07:12  16:30", "   --  16:30".
    std::string shown = std::string(5 - std::min<std::size_t>(5, text.sunrise.size()), ' ') + text.sunrise;
    return shown + std::string(7 - std::min<std::size_t>(7, text.sunset.size()), ' ') + text.sunset;
}

std::string stationSunText(const SolarDay& sun, GeoPosition station) {
    const SunText text = sunTextOf(sun, station);
    const std::string times =
        text.allDay.empty() ? "sunrise " + text.sunrise + ", sunset " + text.sunset : "the sun " + text.allDay;
    return "On " + dateText(sun.midnight()) + ", " + times + " UTC at the station";
}

void writeGreyLineRow(Console& console, const std::vector<Window>& windows) {
    std::string text = "     grey line, both ends in twilight: ";
    if (windows.empty()) text += "none that day";
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (i > 0) text += ", ";
        text += timeOfDayText(windows[i].from) + "-" + timeOfDayText(windows[i].to);
    }
    printAscii(console, OutputTarget::Screen, windows.empty() ? text : text + " UTC");
    endLine(console, OutputTarget::Screen);
}

}  // namespace beamheading
