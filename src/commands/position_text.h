#pragma once
// A position typed on the command line, as one argument, in the forms
// places/typed_position.h reads ("FN31pr", "40.5N,74W", "40:30N,74:00W").

#include <string_view>

#include "beam/beam.h"

namespace beamheading {

/// The position the text names (longitude west positive, as everywhere in
/// the program). A text that names none throws UsageError saying why, and
/// for a text shaped as a call sign or a city's name, the command for it.
GeoPosition parsePosition(std::string_view text);

}  // namespace beamheading
