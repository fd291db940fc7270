#pragma once
// The map command: the great-circle map centred on the station, as SVG.
//
// What this library offers:
// - makeBeamMap (here): the map the command line asks for, from the files
// - drawBeamMap, MapSettings, MapCity (beam_map.h): the drawing itself
// - parseLandOutlines (land_outlines.h) and the land's path data (land_drawing.h)
// - the chart's geometry (chart.h), label placement (label_placement.h),
//   text as XML (xml_text.h)

#include <string>

#include "command_line.h"
#include "file_system.h"
#include "land_outlines.h"

namespace beamheading {

/// The map from station.dat (or --from) and every city of location.dat, with
/// `land` (null for none). A data file's fault throws FatalError.
std::string makeBeamMap(FileSystem& files, const CommandLine& line, const LandOutlines* land);

}  // namespace beamheading
