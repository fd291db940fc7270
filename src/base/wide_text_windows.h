#pragma once
// Text between the program's UTF-8 and the UTF-16 of the Windows API, and
// the system's own words for an error code.

#include <windows.h>

#include <string>
#include <string_view>

namespace beamheading {

/// UTF-16 of UTF-8 text; a byte that is not UTF-8 becomes U+FFFD.
std::wstring wideOf(std::string_view text);
/// UTF-8 of UTF-16 text.
std::string utf8Of(std::wstring_view text);
/// The system's message for `error` (GetLastError, WSAGetLastError), in
/// UTF-8, without its full stop and line end: "Access is denied".
std::string systemErrorText(DWORD error);

}  // namespace beamheading
