#pragma once
// What the data folder's two implementations (real_file_system_posix.cpp,
// real_file_system_windows.cpp) share: the bounded wait for a lock, and the
// names of the temporary files a killed save leaves behind.

#include <functional>
#include <optional>
#include <string>

#include "base/clock.h"

namespace beamheading {

/// Tries `tryLock` (true: taken; false: another program holds it) until it
/// is taken. Another copy of the program holds a lock for a moment only, so
/// a lock held longer (another user's program, a stuck process) is waited
/// for a few seconds by `clock`, with a word on standard error, and then
/// given up (FatalError naming `name`).
void lockWithin(Clock& clock, const std::string& name, const std::function<bool()>& tryLock);

/// The process that made `entry` as a temporary file for `base`
/// ("BASE.new-PID-N"), 0 for the fixed "Station.dat.new" of older versions;
/// nothing for any other name, however alike.
std::optional<long> temporaryFileMaker(const std::string& entry, const std::string& base);

}  // namespace beamheading
