#pragma once
// The beam map: the azimuthal equidistant chart centred on the station, as
// SVG. Stands on the reports (its rows and number text) and below them; it
// knows nothing of the command line.
//
// What this library offers:
// - drawBeamMap and MapSettings (beam_map.h): the whole document
// - the projection (projection.h): one step from the chart's polar form to
//   pixels for dots, land, rings and rim
// - the land: its file (land_outlines.h) and its path data (land_drawing.h)
// - label placement (label_placement.h)
// - SVG writing: coordinates, XML text and element writers (svg_writer.h)

#include "beam_map.h"
#include "label_placement.h"
#include "land_drawing.h"
#include "land_outlines.h"
#include "projection.h"
#include "svg_writer.h"
