#pragma once
// The data the program ships (the starter city table, the map's land): where
// it is looked for.

#include <string>
#include <string_view>
#include <vector>

namespace beamheading {

/// Where the shipped file `name` may be, in the order it is looked for: where
/// it is installed (on Windows, beside the program), then in the source tree
/// the program was built from.
std::vector<std::string> shippedDataPaths(std::string_view name);

/// The line an operator types to copy the file at `path` into the current
/// folder, in this system's shell: cp on POSIX, copy in Windows' cmd.
std::string copyHereCommand(const std::string& path);

}  // namespace beamheading
