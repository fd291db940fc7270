#include "land_drawing.h"

#include <cmath>

#include "svg_writer.h"

namespace beamheading {

namespace {

// Points this close to the antipode (radians) are held to the rim.
constexpr double ANTIPODE_CAP = 0.5 * RADIANS_PER_DEGREE;
// Steps along the rim between two held points.
constexpr double RIM_STEP = 2 * RADIANS_PER_DEGREE;
// An edge is halved until its chord is at most this part of the radius.
constexpr double LONGEST_CHORD = 0.01;
constexpr int MOST_HALVINGS = 12;
// A point closer than this (pixels) to the last one is left out.
constexpr double LEAST_STEP = 0.3;

struct Vector3 {
    double x, y, z;
};

Vector3 unitVectorOf(LandPoint point) {
    const double latitude = point.latitude * RADIANS_PER_DEGREE;
    const double longitude = point.eastLongitude * RADIANS_PER_DEGREE;
    return {std::cos(latitude) * std::cos(longitude), std::cos(latitude) * std::sin(longitude), std::sin(latitude)};
}

LandPoint landPointOf(Vector3 v) {
    return {std::atan2(v.y, v.x) / RADIANS_PER_DEGREE, std::atan2(v.z, std::hypot(v.x, v.y)) / RADIANS_PER_DEGREE};
}

// The point halfway along the great circle from a to b.
LandPoint midpointOf(LandPoint a, LandPoint b) {
    const Vector3 u = unitVectorOf(a);
    const Vector3 v = unitVectorOf(b);
    return landPointOf({u.x + v.x, u.y + v.y, u.z + v.z});
}

// One ring traced on the chart.
class RingTracer {
public:
    RingTracer(const Chart& chart, const GreatCircleStation& projection)
        : chart_(chart), projection_(projection), rimArc_(chart.rimMiles / HALF_CIRCUMFERENCE_MILES * PI) {}

    void start(LandPoint point) {
        first_ = last_ = point;
        lastSeen_ = seenFrom(projection_, point);
        emit(lastSeen_);
    }

    /// From the last point to `to`, along the great circle.
    void lineTo(LandPoint to) {
        const ArcAndBearing seen = seenFrom(projection_, to);
        follow(last_, lastSeen_, to, seen, 0);
        last_ = to;
        lastSeen_ = seen;
    }

    void close() { lineTo(first_); }

    const std::vector<ChartPoint>& points() const { return points_; }
    /// True when some point of the ring lies inside the rim.
    bool reachesInside() const { return reachesInside_; }

private:
    // The edge from a to b: halved until its chord is short, or along the
    // rim when both ends are held to it.
    void follow(LandPoint a, const ArcAndBearing& from, LandPoint b, const ArcAndBearing& to, int halvings) {
        if (held(from) && held(to)) {
            // Beyond a nearer rim an edge between two held points may still
            // cut across the chart.
            if (!wholeGlobe() && halvings < MOST_HALVINGS) {
                const LandPoint middle = midpointOf(a, b);
                const ArcAndBearing toMiddle = seenFrom(projection_, middle);
                if (!held(toMiddle) || std::fabs(std::remainder(to.bearing - from.bearing, 2 * PI)) > RIM_STEP) {
                    follow(a, from, middle, toMiddle, halvings + 1);
                    follow(middle, toMiddle, b, to, halvings + 1);
                    return;
                }
            }
            followRim(from.bearing, to.bearing);
        } else if (halvings < MOST_HALVINGS && chordOf(from, to) > LONGEST_CHORD * chart_.radius) {
            const LandPoint middle = midpointOf(a, b);
            const ArcAndBearing toMiddle = seenFrom(projection_, middle);
            follow(a, from, middle, toMiddle, halvings + 1);
            follow(middle, toMiddle, b, to, halvings + 1);
            return;
        }
        emit(to);
    }

    bool wholeGlobe() const { return rimArc_ >= PI; }

    // Beyond the rim, or on the whole globe near the antipode.
    bool held(const ArcAndBearing& point) const {
        return wholeGlobe() ? point.arc > PI - ANTIPODE_CAP : point.arc > rimArc_;
    }

    ChartPoint place(const ArcAndBearing& point) const {
        return pointOnChart(chart_, point.bearing, (held(point) ? 1.0 : point.arc / rimArc_) * chart_.radius);
    }

    double chordOf(const ArcAndBearing& a, const ArcAndBearing& b) const {
        const ChartPoint p = place(a);
        const ChartPoint q = place(b);
        return std::hypot(p.x - q.x, p.y - q.y);
    }

    // Along the rim from one azimuth to the other, the short way round.
    void followRim(double from, double to) {
        const double turn = std::remainder(to - from, 2 * PI);
        const int steps = static_cast<int>(std::fabs(turn) / RIM_STEP);
        for (int i = 1; i <= steps; ++i) emit({PI, from + turn * i / (steps + 1)});
    }

    void emit(const ArcAndBearing& seen) {
        if (!held(seen)) reachesInside_ = true;
        const ChartPoint point = place(seen);
        if (!points_.empty() && std::hypot(point.x - points_.back().x, point.y - points_.back().y) < LEAST_STEP) {
            return;
        }
        points_.push_back(point);
    }

    const Chart& chart_;
    const GreatCircleStation& projection_;
    LandPoint first_{};
    LandPoint last_{};
    ArcAndBearing lastSeen_{};
    std::vector<ChartPoint> points_;
    double rimArc_;
    bool reachesInside_ = false;
};

// Twice the signed area on the chart: positive when the ring runs clockwise
// on the image (y downwards), as an outline with the land inside does.
double signedArea(const std::vector<ChartPoint>& points) {
    double total = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ChartPoint& a = points[i];
        const ChartPoint& b = points[(i + 1) % points.size()];
        total += a.x * b.y - b.x * a.y;
    }
    return total;
}

std::vector<ChartPoint> traceRing(const Chart& chart, const GreatCircleStation& projection, const LandRing& ring) {
    RingTracer tracer(chart, projection);
    tracer.start(ring.front());
    for (std::size_t i = 1; i < ring.size(); ++i) tracer.lineTo(ring[i]);
    tracer.close();
    // A ring wholly beyond a nearer rim shows nothing, unless it runs round
    // the chart with the land inside: then the land covers the chart.
    if (chart.rimMiles < HALF_CIRCUMFERENCE_MILES && !tracer.reachesInside() &&
        signedArea(tracer.points()) < PI * chart.radius * chart.radius)
        return {};
    return tracer.points();
}

void appendRing(std::string& path, const std::vector<ChartPoint>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        path += i == 0 ? "M" : "L";
        path += px(points[i].x);
        path += ' ';
        path += px(points[i].y);
    }
    path += "Z";
}

void appendRim(std::string& path, const Chart& chart) {
    const std::string r = px(chart.radius);
    const std::string top = px(chart.centreX) + " " + px(chart.centreY - chart.radius);
    const std::string bottom = px(chart.centreX) + " " + px(chart.centreY + chart.radius);
    path += "M" + top + "A" + r + " " + r + " 0 0 1 " + bottom + "A" + r + " " + r + " 0 0 1 " + top + "Z";
}

}  // namespace

std::vector<std::string> landPaths(const Chart& chart, const GreatCircleStation& projection, const LandOutlines& land) {
    std::vector<std::string> paths;
    for (const LandPolygon& polygon : land.polygons) {
        std::string path;
        for (std::size_t i = 0; i < polygon.rings.size(); ++i) {
            const std::vector<ChartPoint> points = traceRing(chart, projection, polygon.rings[i]);
            if (points.size() < 3) continue;
            if (i == 0 && signedArea(points) < 0) appendRim(path, chart);
            appendRing(path, points);
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace beamheading
