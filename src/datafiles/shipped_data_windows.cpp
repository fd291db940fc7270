/*
 * Looks for shipped files beside the running program first, then in the source tree, and builds
 * cmd's copy command with the path in double quotes.
 */
#include <windows.h>

#include "base/wide_text_windows.h"
#include "build_settings.h"
#include "shipped_data.h"

namespace beamheading {

namespace {

// The folder the program is in: the installer puts the data beside it.
std::string programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return ".";
        // A name that does not fit is cut off and the length given equals the buffer's size, so
        // only a smaller length is a whole path; otherwise the buffer doubles (260, then 520) and
        // the call is made again.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? "." : utf8Of(path.substr(0, slash));
}

}  // namespace

std::vector<std::string> shippedDataPaths(std::string_view name) {
    return {programFolder() + "\\" + std::string(name), std::string(SOURCE_DATA_DIR) + "/" + std::string(name)};
}

std::string copyHereCommand(const std::string& path) { return "copy \"" + path + "\" ."; }

}  // namespace beamheading
