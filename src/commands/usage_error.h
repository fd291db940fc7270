#pragma once
// A command line the program can't act on: an unknown command or option, a
// missing or bad value. main() writes the message, then "Try 'beamheading
// --help'", and ends with status 2. Faults found while working (a data file,
// standard output) are FatalErrors, status 1, as in the interactive program.

#include <stdexcept>
#include <string>

namespace beamheading {

struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace beamheading
