#pragma once
// The places of a command's report, each with its beam: read from the
// files, worked out in table order (or the order typed) with the heading
// carried from one to the next, as the interactive listing does.

#include <functional>
#include <optional>

#include "beam_row.h"
#include "command_line.h"
#include "file_system.h"
#include "record_reader.h"
#include "report_station.h"

namespace beamheading {

/// The station the command works from: --from's position, or station.dat's
/// call sign and position (a missing station file throws FatalError).
ReportStation reportStationOf(FileSystem& files, const CommandLine& line);

/// The city table, opened for every command but to (which names its places).
std::optional<RecordReader> openTableFor(FileSystem& files, const CommandLine& line);

/// Calls `use` for each place: the positions typed for to, the cities whose
/// names match for find, every city otherwise. The row's texts last until
/// `use` returns. Reads the table to its end and closes it.
void forEachRow(std::optional<RecordReader>& table, const CommandLine& line, const ReportStation& station,
                const std::function<void(const BeamRow&)>& use);

/// True when the name begins with `prefix`, ASCII letters in either case
/// matching; any other byte (an accented letter, another script) only as typed.
bool matchesPrefixIgnoringCase(std::string_view name, std::string_view prefix);

}  // namespace beamheading
