#pragma once
// The few socket calls the tests' stand-in servers make, on a free port of
// 127.0.0.1: POSIX sockets (loopback_sockets_posix.cpp) or Winsock
// (loopback_sockets_windows.cpp).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace beamheading::testing {

using Socket = std::intptr_t;
inline constexpr Socket NO_SOCKET = -1;

/// A listener on 127.0.0.1 at `port`, or with 0 at a free port; `port` is
/// the port it took.
Socket listenOnLoopback(int& port);
/// A connection to 127.0.0.1 at `port`, NO_SOCKET when none answers.
Socket connectToLoopback(int port);
/// A loopback port free a moment ago, for a daemon the test starts.
int freeLoopbackPort();
/// The next connection; NO_SOCKET once the listener is closed.
Socket acceptConnection(Socket listener);
/// Up to `most` bytes; 0 or less when the peer closed or reset.
long receiveBytes(Socket connection, char* into, std::size_t most);
/// True when something came (or the peer closed) within `milliseconds`.
bool waitReadable(Socket connection, int milliseconds);
/// Sends what it can; a closed peer is no failure here.
void sendBytes(Socket connection, std::string_view bytes);
/// Closes it; a listener's waiting accept returns NO_SOCKET.
void closeSocket(Socket socket);

}  // namespace beamheading::testing
