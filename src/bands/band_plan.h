#pragma once
// What mode a frequency is used for, by the IARU band plans (the three
// regions' segments taken together), and the mode a spot's comment names.
// The spots show it and filter by it; the radio is tuned with it.

#include <optional>
#include <string_view>

namespace beamheading {

/// The modes as the DXCC award groups them.
enum class ModeGroup { Cw, Phone, Digital };

struct Mode {
    std::string_view name;  // as shown: "CW", "SSB", "FM", "AM", "FT8", "FT4", "RTTY", "PSK", "JT65", "DATA"
    ModeGroup group;
};

/// The mode a comment names in a word of its own ("CW", "FT8", "SSB",
/// "PSK31", "usb"), in any letter case; nothing when it names none.
std::optional<Mode> modeNamedIn(std::string_view comment);

/// The mode the band plan gives the frequency: CW segments CW, the digital
/// calling frequencies and data segments their data mode, the rest phone
/// (FM in the FM parts of 10 m and above).
Mode bandPlanMode(double kilohertz);

/// The spot's mode: its comment's word, else the band plan's.
Mode spotMode(std::string_view comment, double kilohertz);

/// A mode named as --mode names its group: "cw", "phone" or "digital".
std::optional<ModeGroup> modeGroupNamed(std::string_view name);
/// The group's name as --mode takes it.
std::string_view modeGroupName(ModeGroup group);

/// The mode and passband as Hamlib's rigctld takes them for a mode shown:
/// "CW"; "LSB" below 10 MHz and "USB" above for SSB; "PKTUSB" for the data
/// modes but RTTY ("RTTY"); "FM"; "AM".
std::string_view hamlibModeOf(const Mode& mode, double kilohertz);

}  // namespace beamheading
