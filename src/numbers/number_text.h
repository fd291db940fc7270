#pragma once
// Numbers as text for the command line's reports and the map, with a dot as
// the decimal mark whatever the locale (std::to_chars never looks at it).
// The listing's own columns are masks (masked_number.h).

#include <string>

namespace beamheading {

/// `decimals` places after the point, rounded to nearest: 40.7128 with 4 gives "40.7128".
std::string fixedText(double value, int decimals);

/// A masked number without its padding: "  4,124" gives "4,124".
std::string withoutPadding(std::string text);

/// One decimal, rounded as the listing's masks round it (halves away from
/// zero), no thousands separator, no padding: "359.9", "12429.3".
std::string oneDecimalText(double value);
/// The same, appended to `out` (the CSV's every number: no text made for it).
void appendOneDecimal(std::string& out, double value);

/// A heading as it is shown, to a tenth of a degree: from 0 up to 359.9, a
/// heading that rounds to 360 shown as 0.
double headingToTenth(double headingDeg);

/// The long path's heading as it is shown: the short path's as shown, plus
/// 180, so that the two printed headings always differ by 180.
double longPathHeadingToTenth(double headingDeg);

/// A heading as every report, map label and turn shows it: the short
/// path's to the tenth, or with `longPath` the long path's.
inline double shownHeading(double headingDeg, bool longPath) {
    return longPath ? longPathHeadingToTenth(headingDeg) : headingToTenth(headingDeg);
}

/// False only where the two positions coincide (a distance of exactly 0):
/// there is no heading to give. A place a metre away has one, though its
/// distance shows as 0.
bool hasHeading(double miles);

/// A report's running number, in the listing's four columns: "   1".
std::string runningNumberText(long number);
/// The same, appended to `out`.
void appendRunningNumber(std::string& out, long number);

/// A whole number, thousands separated, no padding: "12,000".
std::string wholeText(long value);

/// A distance in miles, shown in miles or kilometres as the listing shows a
/// distance: whole, thousands separated, in the listing's 7 columns ("  4,124").
std::string distanceColumn(double miles, bool kilometres);
/// The same, appended to `out`.
void appendDistanceColumn(std::string& out, double miles, bool kilometres);

/// The same without its padding, with its unit: "4,124 miles", "6,637 km".
std::string distanceText(double miles, bool kilometres);

/// A time of day in minutes from 00:00 UTC, to the minute, as "hh:mm" (a
/// time before or after the day is that of the day before or after).
std::string timeOfDayText(double minutes);

/// A position as the reports name it: "40.7128 N, 74.0060 W".
std::string positionText(double latitude, double westLongitude);

}  // namespace beamheading
