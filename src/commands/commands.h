#pragma once
// The command line's face of the program: list, find and to write their
// reports to standard output, from the same files and with the same
// arithmetic as the interactive listing, and end.
//
// What this library offers:
// - runCommand (here)
// - parseCommandLine and CommandLine (command_line.h), UsageError (usage_error.h)
// - parsePosition (position_text.h)
// - the layouts: the wider report (wide_report.h) and CSV (csv_report.h)
// - SortedRows (sorted_rows.h), the rows of a sorted report
// - the places and their beams: reportStationOf, forEachRow (beam_rows.h)

#include "beam_rows.h"
#include "command_line.h"
#include "console.h"
#include "file_system.h"

namespace beamheading {

/// Writes the report the command line asks for to the console's screen.
/// A data file's fault throws FatalError, as in the interactive program.
void runCommand(Console& console, FileSystem& files, const CommandLine& line);

}  // namespace beamheading
