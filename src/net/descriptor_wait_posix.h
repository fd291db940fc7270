#pragma once
// What TcpConnection::receiveSome does, for any POSIX descriptor (standard
// input among them).

#include <string>

#include "tcp_connection.h"

namespace beamheading {

/// Appends what has come on `fd`, waiting until `deadline` at most: the
/// count of bytes, 0 at its end, -1 when the deadline passed; `what` names
/// it in a message. A noted ending signal throws WaitInterrupted.
long readWithin(int fd, std::string& into, TcpConnection::Deadline deadline, const std::string& what);

}  // namespace beamheading
