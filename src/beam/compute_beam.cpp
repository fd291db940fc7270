#include "beam.h"

#include <cmath>

namespace beamheading {

namespace {

// One of the three double-precision products: widened, multiplied, rounded back.
float timesInDouble(float value, double factor) {
    return static_cast<float>(static_cast<double>(value) * factor);
}

float headingOf(float lat1, float lat2, float d, float previousHeading) {
    const float k = DEG_TO_RAD;
    if (d == 0.0f) {
        // Due north or due south: the cotangent of step 5 is infinite.
        return lat2 < lat1 ? 180.0f : 0.0f;
    }
    const float t1 = 1.0f / std::tan(lat2 * k);
    const float cd = std::cos(d * k);
    const float ctd = 1.0f / std::tan(d * k);
    const float a = std::atan(t1 * cd);
    const float sum = lat1 * k + a;
    const float b = std::cos(sum) * ctd;
    const float ct = b / std::sin(a);
    float t = 1.0f / ct;
    float th = std::atan(t);
    t = timesInDouble(t, RAD_TO_DEG);
    th = timesInDouble(th, RAD_TO_DEG);

    if (d > 0.0f && t > 0.0f) return th;
    if (d > 0.0f && t < 0.0f) return th + 180.0f;
    if (d <= 0.0f && t > 0.0f) return th + 180.0f;
    if (d <= 0.0f && t < 0.0f) return th + 360.0f;
    return previousHeading;
}

float distanceOf(float lat1, float lat2, float d) {
    const float k = DEG_TO_RAD;
    const float sines = std::sin(lat1 * k) * std::sin(lat2 * k);
    const float cosines = (std::cos(lat1 * k) * std::cos(lat2 * k)) * std::cos(d * k);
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

BeamResult computeBeam(float lat1, float lon1, float lat2, float lon2, float previousHeading) {
    float d = lon1 - lon2;
    if (d > 180.0f) d = d + (-360.0f);
    if (d < -180.0f) d = d + 360.0f;
    return BeamResult{headingOf(lat1, lat2, d, previousHeading), distanceOf(lat1, lat2, d)};
}

}  // namespace beamheading
