#pragma once
// The amateur bands from 160 m to 70 cm, by the IARU's band plans (the
// widest of the three regions' edges, so that a spot of any region finds
// its band).

#include <optional>
#include <span>
#include <string_view>

namespace beamheading {

struct Band {
    std::string_view name;  // "20m", "70cm"
    double lowestKhz;
    double highestKhz;
};

/// The band of a frequency in kHz, or nothing outside the bands.
const Band* bandOf(double kilohertz);

/// The band named so ("20m", "20M"), or nothing.
const Band* bandNamed(std::string_view name);

/// Every band, lowest first.
std::span<const Band> allBands();

}  // namespace beamheading
