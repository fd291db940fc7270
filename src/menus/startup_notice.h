#pragma once
// The start-up notice, set when the program is built: whoever distributes the
// program puts its own texts in startup_notice.cpp.

#include <array>
#include <string_view>

namespace beamheading {

struct StartupNotice {
    std::array<std::string_view, 5> terms;    // terms of distribution, suggestions
    std::array<std::string_view, 4> contact;  // station, name, street, town; 28 characters each
    std::array<std::string_view, 4> updates;  // where updates appear, how uploads are named
};

inline constexpr std::size_t CONTACT_LINE_LENGTH = 28;

extern const StartupNotice STARTUP_NOTICE;

}  // namespace beamheading
