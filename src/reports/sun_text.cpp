#include "sun_text.h"

#include <algorithm>
#include <cmath>

#include "numbers/number_text.h"
#include "sun/calendar.h"

namespace beamheading {

std::string dayTimeText(double minutes) {
    // Rise and set are of the place's own day, which may begin the UTC day
    // before DATE or end the day after: such a time is marked so.
    const double rounded = std::round(minutes);
    const std::string text = timeOfDayText(minutes);
    if (rounded < 0) return text + "-";
    if (rounded >= 1440) return text + "+";
    return text;
}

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
    return {times.rises ? dayTimeText(times.sunrise) : "--", times.sets ? dayTimeText(times.sunset) : "--", ""};
}

std::string sunColumnsText(const SolarDay& sun, GeoPosition position) {
    const SunText text = sunTextOf(sun, position);
    if (!text.allDay.empty()) return text.allDay;
    // Each time right-aligned in its own column: "07:12  16:30", "   --  16:30".
    // Each time right-aligned in its own column of 7, a mark of another day included.
    const auto column = [](const std::string& time) {
        return std::string(7 - std::min<std::size_t>(7, time.size()), ' ') + time;
    };
    return column(text.sunrise) + column(text.sunset);
}

std::string stationSunText(const SolarDay& sun, GeoPosition station) {
    SunText text = sunTextOf(sun, station);
    // In words on the station's line: "01:32 next day".
    for (std::string* time : {&text.sunrise, &text.sunset}) {
        if (time->ends_with("+")) time->replace(time->size() - 1, 1, " next day");
        if (time->size() > 2 && time->ends_with("-")) time->replace(time->size() - 1, 1, " the day before");
    }
    // A crossing that does not happen that day is said so, not as a time.
    if (text.allDay.empty() && (text.sunrise == "--" || text.sunset == "--")) {
        const std::string once = text.sunrise == "--" ? "sunset " + text.sunset : "sunrise " + text.sunrise;
        return "On " + dateText(sun.midnight()) + ", " + once + " UTC and no " +
               (text.sunrise == "--" ? "sunrise" : "sunset") + " at the station";
    }
    const std::string times =
        text.allDay.empty() ? "sunrise " + text.sunrise + ", sunset " + text.sunset : "the sun " + text.allDay;
    return "On " + dateText(sun.midnight()) + ", " + times + " UTC at the station";
}

std::string isoMomentText(const SolarDay& sun, double minutes) {
    const double rounded = std::round(minutes);
    const UtcSeconds moment = sun.midnight() + static_cast<UtcSeconds>(rounded) * 60;
    return dateText(moment) + "T" + timeOfDayText(static_cast<double>(moment - midnightOf(moment)) / 60) + "Z";
}

std::pair<std::string, std::string> csvSunTimes(const SolarDay& sun, GeoPosition position) {
    const SunTimes times = sun.sunTimes(position.latitude, position.longitude);
    switch (times.kind) {
    case SunTimes::Kind::UpAllDay: return {"up", "up"};
    case SunTimes::Kind::DownAllDay: return {"down", "down"};
    case SunTimes::Kind::NearThePole: return {"", ""};
    case SunTimes::Kind::RisesAndSets: break;
    }
    return {times.rises ? isoMomentText(sun, times.sunrise) : "", times.sets ? isoMomentText(sun, times.sunset) : ""};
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
