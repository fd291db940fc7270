#pragma once
// Spot lines from standard input (a saved capture, a pipe from another
// tool), read as the node's connection is: what has come, against a deadline.

#include <chrono>
#include <string>

namespace beamheading {

/// Appends what has come on standard input, waiting until `deadline` at
/// most: the count of bytes, 0 at its end, -1 when the deadline passed. A
/// noted ending signal throws WaitInterrupted (base/ending_signals.h).
long readStandardInput(std::string& into, std::chrono::steady_clock::time_point deadline);

}  // namespace beamheading
