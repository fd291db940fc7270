#pragma once
// A DX cluster's spot line, as the node programs write it:
//
//   DX de W3LPL:     14025.0  JA1ABC       CW 599 strong                  1234Z FN20
//
// the spotter (ended by ':'), the frequency in kHz (with or without its
// decimals), the spotted call, a comment, the time in UTC as HHMMZ and, on
// some nodes, the spotter's locator or state after it.

#include <optional>
#include <string>
#include <string_view>

namespace beamheading {

/// The longest line the program takes from a node; a longer one is dropped.
inline constexpr std::size_t MOST_SPOT_LINE_BYTES = 1024;

struct Spot {
    std::string spotter;
    double kilohertz = 0;
    std::string call;
    std::string comment;
    int minuteOfDay = 0;         // the spot's time, minutes from 00:00 UTC
    std::string spotterLocator;  // empty when the node gives none
};

/// The spot of a line, or nothing for a line that is not one (a node's
/// greeting, an announcement, a prompt).
std::optional<Spot> parseSpotLine(std::string_view line);

}  // namespace beamheading
