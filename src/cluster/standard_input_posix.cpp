/*
 * Hands standard input to readWithin with the caller's buffer and deadline, and returns its result
 * unchanged.
 */
#include <unistd.h>

#include "base/descriptor_wait_posix.h"
#include "standard_input.h"

namespace beamheading {

long readStandardInput(std::string& into, std::chrono::steady_clock::time_point deadline) {
    static const std::string WHAT = "the spots on standard input";
    return readWithin(STDIN_FILENO, into, deadline, WHAT);
}

}  // namespace beamheading
