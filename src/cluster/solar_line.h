#pragma once
// The solar figures a DX cluster node passes on from WWV and WCY, what an
// operator reads for propagation:
//
//   WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms
//   WCY de DK0WCY-1 <18> : K=2 expK=2 A=8 R=55 SFI=120 SA=qui GMF=qui Au=no

#include <optional>
#include <string>
#include <string_view>

namespace beamheading {

struct SolarFigures {
    std::string source;  // "WWV" or "WCY"
    std::string station;
    int hour = -1;  // UTC, -1 when not given
    int flux = -1;  // the solar flux index; -1 when not given
    int aIndex = -1;
    int kIndex = -1;
    std::string forecast;  // WWV's words ("No Storms -> No Storms"), or empty
};

/// The figures of a WWV or WCY line, or nothing for any other line.
std::optional<SolarFigures> parseSolarLine(std::string_view line);

/// One line for the screen: "WWV 18 UTC: flux 150, A 5, K 1; No Storms -> No Storms".
std::string solarText(const SolarFigures& figures);

}  // namespace beamheading
