#pragma once
// The command line's face of the program: list, find and to write their
// reports to standard output, from the same files and with the same
// arithmetic as the interactive listing, and end; map draws the
// great-circle map.
//
// What this library offers:
// - runCommand and CommandDevices (here)
// - parseCommandLine and CommandLine (command_line.h), UsageError (usage_error.h)
// - parsePosition (position_text.h)
// - HELP_TEXT (help_text.h)

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "command_line.h"
#include "console/console.h"
#include "datafiles/file_system.h"
#include "net/tcp_connection.h"

namespace beamheading {

/// What the commands work with; main wires the real ones.
struct CommandDevices {
    Console& console;   // its screen is standard output: the reports, the map without -o
    FileSystem& files;  // the current folder: the data files, the land file, the file -o names
    std::function<void(const std::string&)> note;  // a message on standard error that is not a failure
    std::string landFile;                // the land file to draw the map with; empty for the one the program ships
    std::string rotator = "";            // the rotator's address from the environment; empty for rotctld's default
    bool terminal = false;               // standard output is a terminal: a turn shows its progress in place
    Clock& clock = systemClock();        // the time of day for --sun and --at=now, and the turn's waits
    std::string cluster = "";            // the DX cluster node from the environment; empty for none
    std::string rig = "";                // the rig's address from the environment; empty for rigctld's default
    Network& network = systemNetwork();  // the rotator's, the rig's and the node's connections
    int columns = 0;                     // the terminal's width, 0 when not a terminal (80 is taken)
    std::vector<std::string> emptyVariables = {};  // BEAMHEADING_ROTATOR, _RIG or _LOG set but empty: the default
    std::string log = "";                          // BEAMHEADING_LOG: the log qso and the desk append to
};

/// Does what the command line asks. A data file's fault throws FatalError,
/// as in the interactive program.
void runCommand(const CommandDevices& devices, const CommandLine& line);

}  // namespace beamheading
