#pragma once
// ADIF's table of modes and their submodes (ADIF 3.1.4, adif.org, the Mode
// and Submode enumerations), and the group the DXCC award credits each to:
// CW; phone for voice (SSB, AM, FM, digital voice) and the image modes
// (SSTV, FAX, ATV), which the award counts as phone; digital for the rest
// of the data modes. A mode the table lacks counts for no group.

#include <optional>
#include <string_view>

#include "bands/band_plan.h"

namespace beamheading {

struct AdifMode {
    std::string_view mode;     // "MFSK", as ADIF names it
    std::string_view submode;  // "FT4", or empty for a mode of its own
};

/// The mode and submode `word` names (any letter case): a mode ("FT8",
/// "CW"), or a submode, with the mode it belongs to ("FT4" is MFSK's,
/// "USB" SSB's). Nothing for a word ADIF doesn't define.
std::optional<AdifMode> adifModeNamed(std::string_view word);

/// The group of a QSO's MODE. Older logs write a submode as the MODE
/// ("PSK31", "USB"), as ADIF still reads them; that counts as its mode's.
/// Nothing for no mode or one ADIF doesn't define ("ZZMODE").
std::optional<ModeGroup> adifModeGroup(std::string_view mode);

/// The report usually given in a mode: "-10" (dB) for FT8, FT4 and the
/// other weak-signal modes whose software reports so, "59" for phone,
/// "599" for CW and the data modes read by ear or screen.
std::string_view usualReport(const AdifMode& mode);

}  // namespace beamheading
