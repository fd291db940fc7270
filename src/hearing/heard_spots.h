#pragma once
// What spots and the desk do with each line the feed gives: a spot parsed,
// kept or left out by the command line's filters (band, mode, the spotted
// call's first letters, continents, what the log lacks, a call spotted
// again on its band within ten minutes), its entity and the sun at both
// ends at the spot's time.

#include <cstdint>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bands/band_plan.h"
#include "bands/bands.h"
#include "base/clock.h"
#include "cluster/spot_line.h"
#include "country/call_areas.h"
#include "country/call_lookup.h"
#include "logbook/log_summary.h"
#include "sun/solar_position.h"

namespace beamheading {

/// What the operator keeps of the spots (all, where a field is empty).
struct SpotFilters {
    std::vector<std::string> bands;  // only spots on these bands ("20m")
    std::optional<ModeGroup> modeGroup;
    std::string dxPrefix;            // only spotted calls that begin so
    std::string continent;           // only spotted entities there
    std::string spotterContinent;    // only spots heard there
    Needed needed = Needed::No;      // with a log: only what it lacks (else every spot, its status said)
    bool repeats = false;            // a call spotted again on its band within 10 minutes too
    std::vector<std::string> watch;  // calls and prefixes whose spots are marked (--watch)
};

struct HeardSpot {
    Spot spot;
    const Band* band;  // null outside the bands
    Mode mode;
    CallEntity found;
    std::string_view status;    // with a log: "new one", "new band", "new mode", "worked", "confirmed"; else empty
    std::int64_t moment;        // the spot's time on the clock's day, seconds since 1970
    std::string_view sunThere;  // "day", "grey", "night"; empty without an entity
    std::string_view sunHere;
    bool watched = false;            // its call begins with a watched call or prefix
    const CallArea* area = nullptr;  // where its call's area puts it (found's position is the area's)
};

class SpotHearing {
public:
    /// `areas`: each spot at its call's area, on the spot's day; none, at its entity's point.
    SpotHearing(SpotFilters filters, const CountryFile& file, const LogSummary* log, GeoPosition station, Clock& clock,
                const CallAreas* areas = nullptr)
        : filters_(std::move(filters)), file_(file), log_(log), station_(station), clock_(clock), areas_(areas) {}

    /// The spot of `text` when the filters keep it.
    std::optional<HeardSpot> hear(std::string_view text);

    /// The calls and bands the repeat window holds at most.
    static constexpr std::size_t MOST_REMEMBERED = 8192;

private:
    struct Seen {
        int minute;  // the spot's minute of the day when last shown
        long heard;  // which spot heard that was
    };
    bool isRepeat(const std::string& call, std::string_view band, int minuteOfDay);
    void forgetTheOldestHalf(int minuteOfDay);
    const SubsolarPoint& sunOverheadAt(std::int64_t moment);

    SpotFilters filters_;
    const CountryFile& file_;
    const LogSummary* log_;
    GeoPosition station_;
    Clock& clock_;
    const CallAreas* areas_;
    std::unordered_map<std::string, Seen> lastSeen_;  // call and band: when last shown
    long heard_ = 0;
    std::optional<std::int64_t> sunMoment_;  // the moment sunOverhead_ is of
    SubsolarPoint sunOverhead_{};
};

/// The sun at a place at a moment: day, the grey line's twilight, or night.
std::string_view sunAt(std::int64_t moment, GeoPosition where);
/// The same with the sun's overhead point at that moment found already.
std::string_view sunAt(const SubsolarPoint& sun, GeoPosition where);

}  // namespace beamheading
