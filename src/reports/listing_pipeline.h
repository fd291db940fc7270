#pragma once
// The lines of a listing, built ahead on helper threads.
//
// A listing's time goes to three steps of about the same cost: reading the
// city table, the trigonometry, and building the lines. writeCityLines runs
// the three on helper threads, a batch of cities at a time: one thread reads
// the table, BUILDER_THREADS (listing_pipeline.cpp) work out the beams and
// build the lines, each on a console of its own (TextCollector), and the
// calling thread writes the lines out, batch after batch, in table order.
//
// What comes out is byte for byte what a plain loop of readCity,
// computeBeam and the line writer on the caller's console would write: the
// same lines, `previousHeading` carried through the cities in table order,
// and a fault in the table thrown after the lines of the cities before it,
// where that loop would have met it. Memory is a few batches, whatever the
// size of the table.

#include <string_view>

#include "beam.h"
#include "city_table.h"
#include "console.h"
#include "record_reader.h"

namespace beamheading {

/// Writes the line, or lines, that show one city, starting at column 1 and
/// ending with a line end. `number` counts the cities shown, from 1. It is
/// called on a helper thread, with a console of that thread's own: it must
/// not touch anything else that is shared.
using CityLineWriter = void (*)(Console& lines, OutputTarget target, long number, const CityRecord& city,
                                const BeamResult& result);

/// Shows each city of `table` whose name begins with `namePrefix` (see
/// matchesPrefix; an empty prefix takes every city), with its beam from
/// `station`, on `console`'s `target`, which must be at column 1. The table
/// is read to its end; the caller closes it.
void writeCityLines(Console& console, OutputTarget target, RecordReader& table, const BeamStation& station,
                    std::string_view namePrefix, CityLineWriter writeLine, float& previousHeading);

}  // namespace beamheading
