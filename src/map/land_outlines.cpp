/*
 * Reads the land file's text in a single pass, cutting each line off the front of a view, so that
 * the text itself is never copied. A "polygon" line opens a polygon, and each ring line after it
 * is added to the one opened last, so the order of the lines carries the structure. The first bad
 * line throws, so a caller gets the whole land or none of it.
 */
#include "land_outlines.h"

#include <charconv>

#include "base/fatal_error.h"
#include "base/text_columns.h"

namespace beamheading {

namespace {

[[noreturn]] void refuse(const std::string& name, std::size_t lineNumber, const std::string& what) {
    throw FatalError(name + ", line " + std::to_string(lineNumber) + ": " + what +
                     "; remake the file with tools/make_land_outlines.py");
}

// "12.345,-67.890": one point, or false.
bool parsePoint(std::string_view text, LandPoint& point) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    const char* end = text.data() + text.size();
    // Each number must fill its side of the comma: "12.5x,3" stops short of the comma and is
    // refused, as is a blank or a plus sign in front. The range tests also turn away "nan", which
    // compares false with everything.
    const auto longitude = std::from_chars(text.data(), text.data() + comma, point.eastLongitude);
    const auto latitude = std::from_chars(text.data() + comma + 1, end, point.latitude);
    return longitude.ec == std::errc() && longitude.ptr == text.data() + comma && latitude.ec == std::errc() &&
           latitude.ptr == end && point.eastLongitude >= -180 && point.eastLongitude <= 180 && point.latitude >= -90 &&
           point.latitude <= 90;
}

}  // namespace

LandOutlines parseLandOutlines(std::string_view text, const std::string& name) {
    LandOutlines land;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counts comments and empty lines too, so that the number in a message matches the one an
        // editor shows.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline uses up the text; end + 1 would wrap to 0 there and the
        // loop would never finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line == "polygon") {
            land.polygons.emplace_back();
            continue;
        }
        if (land.polygons.empty()) refuse(name, lineNumber, "a ring before the first \"polygon\" line");
        LandRing ring;
        while (!line.empty()) {
            const std::size_t blank = line.find(' ');
            const std::string_view item = line.substr(0, blank);
            line.remove_prefix(blank == std::string_view::npos ? line.size() : blank + 1);
            // Two blanks in a row, or one in front, give an empty item, not a bad point.
            if (item.empty()) continue;
            LandPoint point{};
            if (!parsePoint(item, point))
                refuse(name, lineNumber, std::string("'").append(printableText(item)).append("' is not a point"));
            ring.push_back(point);
        }
        // Also refuses a line of nothing but blanks, whose ring is empty; tracing a ring later
        // takes its first point unchecked.
        if (ring.size() < 3) refuse(name, lineNumber, "a ring needs at least three points");
        land.polygons.back().rings.push_back(std::move(ring));
    }
    return land;
}

}  // namespace beamheading
