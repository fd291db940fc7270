#include "solar_position.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace beamheading {

namespace {

constexpr double DEGREE = std::numbers::pi / 180;
constexpr double SECONDS_A_DAY = 86400;
constexpr double UNIX_EPOCH_JULIAN_DAY = 2440587.5;
constexpr double J2000 = 2451545.0;
// The sun's centre at sunrise and sunset: refraction and the half disc.
constexpr double SUNRISE_ZENITH = 90.833;

double sinDegrees(double x) { return std::sin(x * DEGREE); }
double cosDegrees(double x) { return std::cos(x * DEGREE); }

}  // namespace

SolarState solarStateAt(double moment) {
    const double julianDay = moment / SECONDS_A_DAY + UNIX_EPOCH_JULIAN_DAY;
    const double t = (julianDay - J2000) / 36525;  // Julian centuries since J2000.0
    const double meanLongitude = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double meanAnomaly = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double eccentricity = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double centre = sinDegrees(meanAnomaly) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                          sinDegrees(2 * meanAnomaly) * (0.019993 - 0.000101 * t) +
                          sinDegrees(3 * meanAnomaly) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double apparentLongitude = meanLongitude + centre - 0.00569 - 0.00478 * sinDegrees(omega);
    const double meanObliquity = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    const double obliquity = meanObliquity + 0.00256 * cosDegrees(omega);
    const double declination = std::asin(sinDegrees(obliquity) * sinDegrees(apparentLongitude)) / DEGREE;
    const double y = std::pow(std::tan(obliquity / 2 * DEGREE), 2);
    const double l0 = meanLongitude * DEGREE, m = meanAnomaly * DEGREE;
    const double equation = y * std::sin(2 * l0) - 2 * eccentricity * std::sin(m) +
                            4 * eccentricity * y * std::sin(m) * std::cos(2 * l0) - 0.5 * y * y * std::sin(4 * l0) -
                            1.25 * eccentricity * eccentricity * std::sin(2 * m);
    return {declination, 4 * equation / DEGREE};
}

SubsolarPoint subsolarPointAt(double moment) {
    const SolarState sun = solarStateAt(moment);
    const double minutes = std::fmod(moment, SECONDS_A_DAY) / 60 + (moment < 0 ? 1440 : 0);
    // The sun is overhead where it is apparent noon: 720 minutes less four a
    // degree east and the equation of time.
    double east = (720 - minutes - sun.equationOfTime) / 4;
    east = std::remainder(east, 360.0);
    return {sun.declination, east};
}

double sunElevation(const SubsolarPoint& sun, double latitude, double westLongitude) {
    const double cosZenith =
        sinDegrees(latitude) * sinDegrees(sun.latitude) +
        cosDegrees(latitude) * cosDegrees(sun.latitude) * cosDegrees(-westLongitude - sun.eastLongitude);
    return 90 - std::acos(std::clamp(cosZenith, -1.0, 1.0)) / DEGREE;
}

double sunElevation(double moment, double latitude, double westLongitude) {
    return sunElevation(subsolarPointAt(moment), latitude, westLongitude);
}

SolarDay::SolarDay(UtcSeconds midnight) : midnight_(midnight) {
    for (int hour = -24; hour <= 48; ++hour) {
        const SolarState sun = solarStateAt(static_cast<double>(midnight) + hour * 3600.0);
        hourly_.push_back({sun.equationOfTime, cosDegrees(sun.declination), std::tan(sun.declination * DEGREE)});
    }
    for (int minute = 0; minute < 1440; ++minute)
        minutes_.push_back(subsolarPointAt(static_cast<double>(midnight) + minute * 60.0));
}

SolarDay::Hour SolarDay::atMinute(double minute) const {
    // Between the hours, linearly: the declination and the equation of time
    // change by less than a thousandth of a degree and a second an hour.
    const double hour = std::clamp(minute / 60 + 24, 0.0, static_cast<double>(hourly_.size() - 1) - 1e-9);
    const std::size_t before = static_cast<std::size_t>(hour);
    const double part = hour - static_cast<double>(before);
    const Hour& a = hourly_[before];
    const Hour& b = hourly_[std::min(before + 1, hourly_.size() - 1)];
    return {a.equationOfTime + (b.equationOfTime - a.equationOfTime) * part,
            a.cosDeclination + (b.cosDeclination - a.cosDeclination) * part,
            a.tanDeclination + (b.tanDeclination - a.tanDeclination) * part};
}

SunTimes SolarDay::sunTimes(double latitude, double westLongitude) const {
    static const double COS_SUNRISE_ZENITH = cosDegrees(SUNRISE_ZENITH);
    const double east = -westLongitude;
    const double cosLatitude = cosDegrees(latitude), tanLatitude = std::tan(latitude * DEGREE);
    // The cosine of the hour angle at sunrise and sunset, for the sun of an hour.
    const auto hourAngle = [&](const Hour& sun) {
        return COS_SUNRISE_ZENITH / (cosLatitude * sun.cosDeclination) - tanLatitude * sun.tanDeclination;
    };
    // Apparent noon, then each event from the sun of noon, and again from the
    // sun of the event's own moment: the NOAA calculator's way, refined once
    // (within a minute of PyEphem below 60 degrees of latitude, tests/sun).
    const double noon = 720 - 4 * east - atMinute(720 - 4 * east).equationOfTime;
    if (std::fabs(latitude) > NEAR_POLE_LATITUDE) return {SunTimes::Kind::NearThePole, 0, 0, false, false};
    if (std::fabs(latitude) > POLAR_LATITUDE) return crossingsAround(noon, latitude, westLongitude);
    const double atNoon = hourAngle(atMinute(noon));
    if (atNoon > 1) return {SunTimes::Kind::DownAllDay, 0, 0};
    if (atNoon < -1) return {SunTimes::Kind::UpAllDay, 0, 0};
    const auto event = [&](double sign) {
        const double first = noon + sign * 4 * std::acos(atNoon) / DEGREE;
        const Hour sun = atMinute(first);
        const double cosine = std::clamp(hourAngle(sun), -1.0, 1.0);
        return 720 - 4 * east - sun.equationOfTime + sign * 4 * std::acos(cosine) / DEGREE;
    };
    return {SunTimes::Kind::RisesAndSets, event(-1), event(1)};
}

SunTimes SolarDay::crossingsAround(double noon, double latitude, double westLongitude) const {
    // The sun's centre against the horizon of sunrise, from the day's sun
    // hour by hour. From its lowest, half a day before noon, it only climbs
    // to noon, then only sinks to its lowest half a day after: at most one
    // crossing each way, found by halving to a fraction of a second.
    static const double COS_SUNRISE_ZENITH = cosDegrees(SUNRISE_ZENITH);
    const double sinLatitude = sinDegrees(latitude), cosLatitude = cosDegrees(latitude);
    const auto above = [&](double minute) {
        const Hour sun = atMinute(minute);
        const double hourAngle = (minute - 4 * westLongitude + sun.equationOfTime) / 4 - 180;
        return sinLatitude * sun.tanDeclination * sun.cosDeclination +
                   cosLatitude * sun.cosDeclination * cosDegrees(hourAngle) >=
               COS_SUNRISE_ZENITH;
    };
    const auto crossing = [&](double low, double high) {
        const bool rising = above(high);
        for (int i = 0; i < 24; ++i) {
            const double middle = (low + high) / 2;
            (above(middle) == rising ? high : low) = middle;
        }
        return (low + high) / 2;
    };
    const double before = noon - 720, after = noon + 720;
    const bool upAtNoon = above(noon);
    SunTimes times{SunTimes::Kind::RisesAndSets, 0, 0, false, false};
    if (upAtNoon && !above(before)) {
        times.sunrise = crossing(before, noon);
        times.rises = true;
    }
    if (upAtNoon && !above(after)) {
        times.sunset = crossing(noon, after);
        times.sets = true;
    }
    if (!times.rises && !times.sets) times.kind = upAtNoon ? SunTimes::Kind::UpAllDay : SunTimes::Kind::DownAllDay;
    return times;
}

std::vector<Window> greyLineWindows(const SolarDay& day, double latitude1, double westLongitude1, double latitude2,
                                    double westLongitude2) {
    std::vector<Window> windows;
    const auto inBand = [](double elevation) { return elevation <= 0 && elevation >= CIVIL_TWILIGHT_DEGREES; };
    for (int minute = 0; minute < 1440; ++minute) {
        const SubsolarPoint& sun = day.subsolarPointAtMinute(minute);
        const bool both = inBand(sunElevation(sun, latitude1, westLongitude1)) &&
                          inBand(sunElevation(sun, latitude2, westLongitude2));
        if (!both) continue;
        if (!windows.empty() && windows.back().to == minute) {
            windows.back().to = minute + 1;
        } else {
            windows.push_back({minute, minute + 1});
        }
    }
    // A window that runs over midnight is one window, the day's last, on
    // into the next day's first minutes (23:40-00:20): its end is the next
    // day's, minute by minute, not the morning of DATE itself.
    if (!windows.empty() && windows.back().to == 1440) {
        for (int minute = 1440; minute < 2880; ++minute) {
            const SubsolarPoint sun = subsolarPointAt(static_cast<double>(day.midnight()) + minute * 60.0);
            if (!inBand(sunElevation(sun, latitude1, westLongitude1)) ||
                !inBand(sunElevation(sun, latitude2, westLongitude2))) {
                break;
            }
            windows.back().to = minute + 1;
        }
    }
    return windows;
}

}  // namespace beamheading
