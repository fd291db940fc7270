#pragma once
// rigctld's protocol, as rigctld(1) gives it: "F hz" sets the frequency and
// "f" reads it back (a line, in Hz), "M mode passband" sets the mode (a
// passband of 0 is the rig's own for that mode) and "m" reads it (the mode
// and the passband, a line each), "t" reads the PTT (0 or 1), "S 1 VFOB"
// and "I hz" transmit apart on hz, "S 0 VFOA" on the receive frequency; a set is
// answered by "RPRT n", n 0 or a negative Hamlib error code.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hamlib/daemon_link.h"

namespace beamheading {

using RigLink = DaemonLink;

/// rigctld's own port.
inline constexpr int RIGCTLD_PORT = RIGCTLD.port;

/// Connects to rigctld at HOST[:PORT] (4532 when not given), each wait for
/// the daemon at most `timeoutSeconds`. A fault throws FatalError that says
/// how to start a daemon.
std::unique_ptr<RigLink> connectToRig(const std::string& address, double timeoutSeconds,
                                      Network& network = systemNetwork());

/// True for a mode rigctld takes ("M MODE PASSBAND"), as Hamlib names it:
/// USB, LSB, CW, CWR, RTTY, RTTYR, AM, FM, WFM, PKTUSB, PKTLSB, PKTFM...
bool isHamlibMode(std::string_view mode);

/// The mode the rig is set to for a frequency: `asked` as Hamlib names it
/// (USB, PKTUSB), or as a spot does (SSB: LSB below 10 MHz and USB above;
/// FT8: PKTUSB), or, with nothing asked, the band plan's; nothing for a
/// mode neither names.
std::optional<std::string> rigModeFor(std::optional<std::string_view> asked, double kilohertz);

struct RigReading {
    double kilohertz;
    std::string mode;  // as Hamlib names it: "CW", "USB", "PKTUSB"
    long passbandHz;
};

/// Sets the frequency; a refusal (RPRT < 0) throws FatalError naming it.
void setFrequency(RigLink& link, double kilohertz);
/// Sets the mode, the rig's own passband for it.
void setMode(RigLink& link, std::string_view mode);
/// Transmits on `kilohertz` apart from the receive frequency ("S 1 VFOB",
/// then "I hz"), or, with nothing, on it ("S 0 VFOA"). A rig that can't
/// throws FatalError naming the refusal.
void setSplit(RigLink& link, std::optional<double> kilohertz);
/// Where the radio is: its frequency and mode.
RigReading readRig(RigLink& link);
/// True when the radio is transmitting (PTT on); false for a rig that
/// can't tell (RPRT -4 or -11).
bool isTransmitting(RigLink& link);

}  // namespace beamheading
