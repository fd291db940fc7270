#pragma once
// Waiting on a POSIX descriptor (a socket, standard input) against a
// deadline, a noted ending signal cutting the wait short.

#include <chrono>
#include <string>

namespace beamheading {

/// Appends what has come on `fd`, waiting until `deadline` at most: the
/// count of bytes, 0 at its end, -1 when the deadline passed; `what` names
/// it in a message. A noted ending signal throws WaitInterrupted.
long readWithin(int fd, std::string& into, std::chrono::steady_clock::time_point deadline, const std::string& what);

}  // namespace beamheading
