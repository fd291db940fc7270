/*
 * Bounds the wait for a lock and recognises a save's temporary files by name. Neither function
 * touches the data folder itself: lockWithin leaves each attempt to its callback and the time to
 * the clock. temporaryFileMaker only parses text, so whether the maker still runs is for the
 * caller to find out.
 */
#include <cstdio>

#include "base/fatal_error.h"
#include "real_file_system_parts.h"

namespace beamheading {

namespace {

// How long a lock is waited for, and how often it is tried meanwhile.
constexpr double LOCK_WAIT_SECONDS = 5;
constexpr double LOCK_RETRY_SECONDS = 0.05;

}  // namespace

void lockWithin(Clock& clock, const std::string& name, const std::function<bool()>& tryLock) {
    bool said = false;
    const double start = clock.seconds();
    // Tried before the time is looked at, so a free lock is taken at once; otherwise roughly 100
    // tries fit into the wait.
    while (!tryLock()) {
        if (clock.seconds() - start >= LOCK_WAIT_SECONDS) {
            throw FatalError(name + " is held locked by another program (waited " +
                             std::to_string(static_cast<int>(LOCK_WAIT_SECONDS)) +
                             " seconds);\nnothing was changed: try again once that program is done");
        }
        if (!said) {
            std::fprintf(stderr, "beamheading: waiting for %s, which another program holds locked\n", name.c_str());
            said = true;
        }
        clock.sleep(LOCK_RETRY_SECONDS);
    }
}

std::optional<long> temporaryFileMaker(const std::string& entry, const std::string& base) {
    if (entry == base + ".new") {
        if (base == "Station.dat" || base == "station.dat" || base == "STATION.DAT") return 0;
        return std::nullopt;
    }
    const std::string stem = base + ".new-";
    if (entry.size() <= stem.size() || entry.compare(0, stem.size(), stem) != 0) return std::nullopt;
    const std::string_view rest = std::string_view(entry).substr(stem.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return std::nullopt;
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // At most nine digits keep the process number within a 32-bit long, so stol cannot overflow:
    // "Station.dat.new-4711-0" gives 4711. The second number is not converted and may be longer.
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) || dash > 9) return std::nullopt;
    const long maker = std::stol(std::string(rest.substr(0, dash)));
    // Zero is kept for the fixed name above.
    if (maker <= 0) return std::nullopt;
    return maker;
}

}  // namespace beamheading
