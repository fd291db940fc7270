#include "sun_text.h"

#include "number_text.h"
#include "sun/calendar.h"

namespace beamheading {

SunText sunTextOf(const SolarDay& sun, GeoPosition position) {
    const SunTimes times = sun.sunTimes(position.latitude, position.longitude);
    switch (times.kind) {
    case SunTimes::Kind::UpAllDay: return {"up", "up", "up all day"};
    case SunTimes::Kind::DownAllDay: return {"down", "down", "down all day"};
    case SunTimes::Kind::RisesAndSets: break;
    }
    return {timeOfDayText(times.sunrise), timeOfDayText(times.sunset), ""};
}

std::string sunColumnsText(const SolarDay& sun, GeoPosition position) {
    const SunText text = sunTextOf(sun, position);
    return text.allDay.empty() ? text.sunrise + "  " + text.sunset : text.allDay;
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
