/*
 * Lists where a shipped file may be, the installed folder before the source tree, and builds the
 * cp command for a path, quoting it when the shell might read it as more than plain text.
 */
#include "build_settings.h"
#include "shipped_data.h"

namespace beamheading {

std::vector<std::string> shippedDataPaths(std::string_view name) {
    return {std::string(INSTALLED_DATA_DIR) + "/" + std::string(name),
            std::string(SOURCE_DATA_DIR) + "/" + std::string(name)};
}

std::string copyHereCommand(const std::string& path) {
    const bool plain = path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+") ==
                       std::string::npos;
    if (plain) return "cp " + path + " .";
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote in the path closes them, adds \' and
    // opens them again: it's becomes 'it'\''s'.
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return "cp " + quoted + "' .";
}

}  // namespace beamheading
