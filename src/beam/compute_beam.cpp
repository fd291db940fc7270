#include <cmath>

#include "beam.h"

namespace beamheading {

namespace {

// One of the three double-precision products: widened, multiplied, rounded back.
float timesInDouble(float value, double factor) { return static_cast<float>(static_cast<double>(value) * factor); }

// A city on the station's meridian lies due north (or at the station) or due south.
float headingAlongTheMeridian(const BeamStation& station, float lat2) {
    return lat2 < station.position.latitude ? 180.0f : 0.0f;
}

float headingOf(const BeamStation& station, float lat2, float d, float cd, float previousHeading) {
    const float k = DEG_TO_RAD;
    // On the meridian the cotangent of step 5 is infinite.
    if (d == 0.0f) return headingAlongTheMeridian(station, lat2);
    const float t1 = 1.0f / std::tan(lat2 * k);
    const float ctd = 1.0f / std::tan(d * k);
    const float a = std::atan(t1 * cd);
    const float sum = station.latitudeRadians + a;
    const float b = std::cos(sum) * ctd;
    const float ct = b / std::sin(a);
    float t = 1.0f / ct;
    // The cotangent overflowed: a longitude difference so small (1e-30 from
    // Greenwich) that the city is on the meridian after all.
    if (t == 0.0f) return headingAlongTheMeridian(station, lat2);
    float th = std::atan(t);
    t = timesInDouble(t, RAD_TO_DEG);
    th = timesInDouble(th, RAD_TO_DEG);

    if (d > 0.0f && t > 0.0f) return th;
    if (d > 0.0f && t < 0.0f) return th + 180.0f;
    if (d <= 0.0f && t > 0.0f) return th + 180.0f;
    if (d <= 0.0f && t < 0.0f) return th + 360.0f;
    return previousHeading;
}

float distanceOf(const BeamStation& station, float lat2, float cd) {
    const float k = DEG_TO_RAD;
    const float sines = station.sinLatitude * std::sin(lat2 * k);
    const float cosines = (station.cosLatitude * std::cos(lat2 * k)) * cd;
    const float x = sines + cosines;
    if (!(x < 1.0f)) {
        // The station itself, a city within a mile or two, or (x is NaN) an
        // input far outside the ranges: nothing to measure.
        return 0.0f;
    }
    const float held = x < -1.0f ? -1.0f : x;
    // At -1 the quotient is -infinity and its arctangent exactly -pi/2.
    const float c = HALF_PI - std::atan(held / std::sqrt(1.0f - held * held));
    return timesInDouble(c, EARTH_RADIUS_MILES);
}

}  // namespace

BeamStation::BeamStation(Position station)
    : position(station),
      latitudeRadians(station.latitude * DEG_TO_RAD),
      sinLatitude(std::sin(latitudeRadians)),
      cosLatitude(std::cos(latitudeRadians)) {}

BeamResult computeBeam(const BeamStation& station, Position city, float previousHeading) {
    const float lat2 = city.latitude;
    float d = station.position.longitude - city.longitude;
    if (d > 180.0f) d = d + (-360.0f);
    if (d < -180.0f) d = d + 360.0f;
    // cos(d x k) is the same value in steps 4 of the heading and 1 of the distance.
    const float cd = std::cos(d * DEG_TO_RAD);
    return BeamResult{headingOf(station, lat2, d, cd, previousHeading), distanceOf(station, lat2, cd)};
}

BeamResult computeBeam(Position station, Position city, float previousHeading) {
    return computeBeam(BeamStation(station), city, previousHeading);
}

}  // namespace beamheading
