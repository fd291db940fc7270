#include "heard_spots.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/text_columns.h"
#include "sun/calendar.h"
#include "sun/solar_position.h"

namespace beamheading {

namespace {

constexpr int REPEAT_MINUTES = 10;

// The spot's moment: the last time its time of day came round, or one up
// to an hour ahead of the clock (a node's clock runs a little fast), so a
// spot from before midnight is the day before's and one stamped just after
// it, heard before, the next day's.
std::int64_t momentOf(Clock& clock, const Spot& spot) {
    const std::int64_t now = clock.utcSeconds();
    std::int64_t moment = midnightOf(now) + spot.minuteOfDay * 60;
    if (moment > now + 3600) {
        moment -= 86400;
    } else if (moment + 86400 <= now + 3600) {
        moment += 86400;
    }
    return moment;
}

int minutesApart(int later, int earlier) { return ((later - earlier) % 1440 + 1440) % 1440; }

}  // namespace

std::string_view sunAt(const SubsolarPoint& sun, GeoPosition where) {
    const double elevation = sunElevation(sun, where.latitude, where.longitude);
    if (elevation > 0) return "day";
    return elevation >= CIVIL_TWILIGHT_DEGREES ? "grey" : "night";
}

std::string_view sunAt(std::int64_t moment, GeoPosition where) {
    return sunAt(subsolarPointAt(static_cast<double>(moment)), where);
}

// The sun overhead at the moment of a spot: the same for the many spots of
// a minute, found once for them.
const SubsolarPoint& SpotHearing::sunOverheadAt(std::int64_t moment) {
    if (!sunMoment_ || *sunMoment_ != moment) {
        sunOverhead_ = subsolarPointAt(static_cast<double>(moment));
        sunMoment_ = moment;
    }
    return sunOverhead_;
}

// A call spotted again on its band within ten minutes, by any spotter: shown
// once. What is older than the window is forgotten as the spots go by, and
// however a node stamps its spots (a million calls in one minute) no more
// than MOST_REMEMBERED are kept: past that, the oldest half is forgotten.
bool SpotHearing::isRepeat(const std::string& call, std::string_view band, int minuteOfDay) {
    ++heard_;
    if (heard_ % 1024 == 0) {
        std::erase_if(lastSeen_, [&](const auto& entry) {
            return minutesApart(minuteOfDay, entry.second.minute) >= REPEAT_MINUTES;
        });
    }
    if (lastSeen_.size() >= MOST_REMEMBERED) forgetTheOldestHalf(minuteOfDay);
    std::string key = call;
    key += ' ';
    key += band;
    const auto [found, added] = lastSeen_.try_emplace(std::move(key), Seen{minuteOfDay, heard_});
    if (added) return false;
    if (minutesApart(minuteOfDay, found->second.minute) < REPEAT_MINUTES) return true;
    found->second = Seen{minuteOfDay, heard_};
    return false;
}

// The oldest by the spots' own minutes, and among those of one minute the
// first heard.
void SpotHearing::forgetTheOldestHalf(int minuteOfDay) {
    std::vector<std::pair<std::pair<int, long>, std::string>> ages;
    ages.reserve(lastSeen_.size());
    for (const auto& [key, seen] : lastSeen_) {
        ages.push_back({{-minutesApart(minuteOfDay, seen.minute), seen.heard}, key});
    }
    const auto half = ages.begin() + static_cast<std::ptrdiff_t>(ages.size() / 2);
    std::nth_element(ages.begin(), half, ages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto at = ages.begin(); at != half; ++at) lastSeen_.erase(at->second);
}

std::optional<HeardSpot> SpotHearing::hear(std::string_view text) {
    std::optional<Spot> spot = parseSpotLine(text);
    if (!spot) return std::nullopt;
    const Band* band = bandOf(spot->kilohertz);
    if (!filters_.bands.empty() && (band == nullptr || std::find(filters_.bands.begin(), filters_.bands.end(),
                                                                 band->name) == filters_.bands.end())) {
        return std::nullopt;
    }
    const Mode mode = spotMode(spot->comment, spot->kilohertz);
    if (filters_.modeGroup && mode.group != *filters_.modeGroup) return std::nullopt;
    if (!filters_.dxPrefix.empty() &&
        !sameIgnoringCase(std::string_view(spot->call).substr(0, filters_.dxPrefix.size()), filters_.dxPrefix)) {
        return std::nullopt;
    }
    CallEntity found = entityOfCall(file_, spot->call);
    if (!filters_.continent.empty() && (found.entity == nullptr || found.facts.continent != filters_.continent)) {
        return std::nullopt;
    }
    if (!filters_.spotterContinent.empty()) {
        const CallEntity spotter = entityOfCall(file_, spot->spotter.substr(0, spot->spotter.find('-')));
        if (spotter.entity == nullptr || spotter.facts.continent != filters_.spotterContinent) return std::nullopt;
    }
    std::string_view status;
    if (log_ != nullptr && found.entity != nullptr) {
        status = spotStatusOf(log_->entities[static_cast<std::size_t>(found.entity - file_.entities.data())],
                              band ? band->name : "", filters_.needed, mode.group);
    }
    // --needed: only what the log lacks.
    if (filters_.needed != Needed::No && !status.starts_with("new ")) return std::nullopt;
    if (!filters_.repeats && isRepeat(spot->call, band ? band->name : "", spot->minuteOfDay)) return std::nullopt;
    const std::int64_t moment = momentOf(clock_, *spot);
    const CallArea* area = areas_ != nullptr ? areaOfCall(*areas_, found, spot->call, dayNumberOf(moment)) : nullptr;
    if (area != nullptr) moveToArea(found, *area);
    const SubsolarPoint& sun = sunOverheadAt(moment);
    std::string_view there;
    if (found.entity != nullptr) there = sunAt(sun, {found.facts.latitude, found.facts.longitude});
    bool watched = false;
    for (const std::string& call : filters_.watch) {
        watched = watched || sameIgnoringCase(std::string_view(spot->call).substr(0, call.size()), call);
    }
    return HeardSpot{std::move(*spot),        band,    mode, found, status, moment, there,
                     sunAt(sun, station_),    watched, area};
}

}  // namespace beamheading
