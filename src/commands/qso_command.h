#pragma once
// qso CALL: one QSO appended to the ADIF log (--log, BEAMHEADING_LOG, or
// log.adi here), its band, frequency and mode as given or read from the
// rig, its entity and zones as call finds them; a duplicate said, and
// written only with --dupe-ok.

#include "commands.h"

namespace beamheading {

void runQsoCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
