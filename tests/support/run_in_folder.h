#pragma once
// Runs a shell command line in a scratch folder, "$BEAMHEADING" naming the
// program under test.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "scratch_folder.h"

namespace beamheading::testing {

/// The command line's exit status, or -1 when it did not exit.
inline int runInFolder(const ScratchFolder& folder, const std::string& line) {
    const std::string command =
        "cd '" + folder.path().string() + "' && BEAMHEADING='" + BEAMHEADING_BINARY + "' && " + line;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace beamheading::testing
