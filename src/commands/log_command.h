#pragma once
// log FILE...: the entities an operator's log (ADIF) has worked and
// confirmed, band by band, and the totals; and what the other commands take
// of a log (--log, --needed).

#include "commands.h"
#include "country/country_file.h"
#include "logbook/log_summary.h"

namespace beamheading {

void runLogCommand(const CommandDevices& devices, const CommandLine& line);

/// The logs of --log, read against the country file; each refused record
/// said, and with --verbose what decided the entities.
LogSummary loadLogs(const CommandDevices& devices, const CommandLine& line, const CountryFile& country,
                    bool points = false);

/// True when the entity is one --needed asks for: not worked (or not
/// confirmed), on any of --band's bands or, without one, at all.
bool isNeeded(const EntityLog& entity, const CommandLine& line);

/// For a spot: "new one" when the entity is not worked at all, "new band"
/// when not on the spot's band; empty when worked there.
std::string_view newnessOf(const EntityLog& entity, std::string_view band, Needed needed);

}  // namespace beamheading
