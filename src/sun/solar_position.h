#pragma once
// Where the sun is: the solar formulas the NOAA solar calculator uses (from
// Meeus, Astronomical Algorithms), in double precision. From a moment in
// UTC, the Julian century; from it the sun's declination and the equation
// of time; from those, the point where the sun stands overhead, the sun's
// height at any place, and sunrise and sunset (the sun's centre at the
// zenith angle 90.833 degrees: the refraction at the horizon and the sun's
// half disc). It knows nothing of the map or the reports.

#include <vector>

#include "calendar.h"

namespace beamheading {

struct SolarState {
    double declination;     // degrees
    double equationOfTime;  // minutes: apparent less mean solar time
};

/// The sun's declination and the equation of time at `moment` (fractional
/// seconds allowed).
SolarState solarStateAt(double moment);

/// The point where the sun stands overhead: latitude north positive,
/// longitude EAST positive, degrees.
struct SubsolarPoint {
    double latitude;
    double eastLongitude;
};
SubsolarPoint subsolarPointAt(double moment);

/// The sun's height above the horizon, degrees (no refraction), at a place
/// (latitude north positive, longitude WEST positive, as the data files).
double sunElevation(double moment, double latitude, double westLongitude);
/// The same with the sun's overhead point at that moment found already.
double sunElevation(const SubsolarPoint& sun, double latitude, double westLongitude);

/// Sunrise and sunset on one day (UTC) at a place: minutes from that day's
/// 00:00 UTC (they may fall before it or after its end, for places far from
/// Greenwich), or neither, with the sun up all day or down all day.
struct SunTimes {
    enum class Kind { RisesAndSets, UpAllDay, DownAllDay, NearThePole };
    Kind kind;
    double sunrise;  // minutes, when kind is RisesAndSets
    double sunset;
    // Near the poles, on the first and last days of the midnight sun (and of
    // the polar night), the sun crosses the horizon on one side of noon only:
    // the crossing that does not happen is false here.
    bool rises = true;
    bool sets = true;
};

/// Beyond this latitude sunrise and sunset are found from the sun's own
/// height through the day, not the noon formula (which drifts near the poles
/// and misses the days the sun crosses the horizon on one side of noon only).
inline constexpr double POLAR_LATITUDE = 65;
/// Beyond this one no times are given (NearThePole): there the sun's height
/// changes so little in a day that a hundredth of a degree moves a sunrise by
/// an hour, more than the formulas can answer for.
inline constexpr double NEAR_POLE_LATITUDE = 85;

/// The day's sun, worked out once for every place of a report.
class SolarDay {
public:
    /// The day that begins at `midnight` (00:00 UTC).
    explicit SolarDay(UtcSeconds midnight);
    SunTimes sunTimes(double latitude, double westLongitude) const;
    UtcSeconds midnight() const { return midnight_; }
    /// Where the sun stands overhead at the start of each minute of the day.
    const SubsolarPoint& subsolarPointAtMinute(int minute) const { return minutes_[static_cast<std::size_t>(minute)]; }

private:
    // The sun of one hour, with what every place's sunrise needs of it.
    struct Hour {
        double equationOfTime;
        double cosDeclination;
        double tanDeclination;
    };
    Hour atMinute(double minute) const;
    SunTimes crossingsAround(double noon, double latitude, double westLongitude) const;

    UtcSeconds midnight_;
    std::vector<Hour> hourly_;            // from 24 hours before to 48 after midnight
    std::vector<SubsolarPoint> minutes_;  // the day's 1,440 minutes
};

/// Civil twilight ends with the sun's centre this far below the horizon:
/// the grey line's band, in the reports and on the map.
inline constexpr double CIVIL_TWILIGHT_DEGREES = -6;

/// The stretches of the day when the sun is between 0 and 6 degrees below
/// the horizon at both places at once: the grey-line windows of a path, in
/// minutes from 00:00 UTC, to the minute; a window that runs over midnight
/// is one, its `to` past 1440.
struct Window {
    int from;
    int to;
};
std::vector<Window> greyLineWindows(const SolarDay& day, double latitude1, double westLongitude1, double latitude2,
                                    double westLongitude2);

}  // namespace beamheading
