#pragma once
// The station a report is worked out from: station.dat's call sign and
// position, or a position typed with --from (no call sign then), in
// double precision.

#include <string>

#include "beam/beam.h"

namespace beamheading {

struct ReportStation {
    std::string callSign;  // empty with --from
    GeoPosition position;
};

}  // namespace beamheading
