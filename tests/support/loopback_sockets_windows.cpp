/*
 * Does the same loopback work through Winsock, casting between SOCKET and the shared Socket type
 * at each call. Winsock is started only by listenOnLoopback, directly or through freeLoopbackPort,
 * so one of these has to run before the other functions can work.
 */
#include <winsock2.h>

#include "loopback_sockets.h"

namespace beamheading::testing {

Socket listenOnLoopback(int& port) {
    // A static initializer runs once even when threads race to it, so later calls reuse the first
    // result instead of starting Winsock again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return NO_SOCKET;
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));  // 0: a free port
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 4);
    int length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // The port comes back in network byte order; ntohs turns it into the number callers put in an
    // address.
    port = ntohs(address.sin_port);
    return static_cast<Socket>(listener);
}

Socket connectToLoopback(int port) {
    const SOCKET connection = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::closesocket(connection);
        return NO_SOCKET;
    }
    return static_cast<Socket>(connection);
}

int freeLoopbackPort() {
    int port = 0;
    closeSocket(listenOnLoopback(port));
    return port;
}

Socket acceptConnection(Socket listener) {
    const SOCKET connection = ::accept(static_cast<SOCKET>(listener), nullptr, nullptr);
    return connection == INVALID_SOCKET ? NO_SOCKET : static_cast<Socket>(connection);
}

long receiveBytes(Socket connection, char* into, std::size_t most) {
    return ::recv(static_cast<SOCKET>(connection), into, static_cast<int>(most), 0);
}

bool waitReadable(Socket connection, int milliseconds) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(static_cast<SOCKET>(connection), &ready);
    // Split into whole seconds and microseconds: 1500 ms becomes 1 s and 500000 us, 300 ms becomes
    // 0 s and 300000 us.
    timeval wait{milliseconds / 1000, (milliseconds % 1000) * 1000};
    // Winsock ignores the first argument. A closed peer also marks the socket readable, while a
    // timeout gives 0 and so false.
    return ::select(0, &ready, nullptr, nullptr, &wait) > 0;
}

void sendBytes(Socket connection, std::string_view bytes) {
    ::send(static_cast<SOCKET>(connection), bytes.data(), static_cast<int>(bytes.size()), 0);
}

// Closing a listener here is enough to make a blocked accept fail, so no shutdown comes first.
void closeSocket(Socket socket) { ::closesocket(static_cast<SOCKET>(socket)); }

}  // namespace beamheading::testing
