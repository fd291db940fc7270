#pragma once
// The POSIX signals that end the program, for the code that must block or
// pass them on itself (a save's temporary file, the print command).

#include <signal.h>

namespace beamheading {

inline constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE};

}  // namespace beamheading
