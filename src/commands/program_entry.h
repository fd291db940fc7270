#pragma once
// The command line as the program's entry sees it: --help and --version,
// the command word checked, the words parsed, the environment read, the
// command run with the real devices; the exit status.

#include <span>
#include <string_view>

#include "base/clock.h"
#include "console/console.h"
#include "datafiles/file_system.h"
#include "net/tcp_connection.h"

namespace beamheading {

/// The program's exit status for `words` (the arguments after the program's
/// name, at least one): 0 done, 1 a failure said, 2 a command line it can't
/// act on, said with where to look.
int runCommandLine(std::span<const std::string_view> words, Console& console, FileSystem& files, Clock& clock,
                   Network& network);

}  // namespace beamheading
