#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "loopback_sockets.h"

namespace beamheading::testing {

Socket listenOnLoopback(int& port) {
    // SOCK_CLOEXEC keeps a program the test starts from inheriting the socket and holding it open
    // after the test closes its own copy.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));  // 0: a free port
    const int reuse = 1;  // the port of a stand-in that has just closed, taken again
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 4);
    // Goes in as the buffer's size and comes back as the address's; getsockname is what reveals
    // the port the system chose for 0.
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

Socket connectToLoopback(int port) {
    const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(connection);
        return NO_SOCKET;
    }
    return connection;
}

// Nothing holds the port once the listener is closed, so another process can take it before the
// caller's daemon does.
int freeLoopbackPort() {
    int port = 0;
    closeSocket(listenOnLoopback(port));
    return port;
}

Socket acceptConnection(Socket listener) {
    const int connection = ::accept(static_cast<int>(listener), nullptr, nullptr);
    return connection < 0 ? NO_SOCKET : connection;
}

long receiveBytes(Socket connection, char* into, std::size_t most) {
    return ::recv(static_cast<int>(connection), into, most, 0);
}

bool waitReadable(Socket connection, int milliseconds) {
    // A hangup also makes poll return above 0, so a closed peer counts as readable and
    // receiveBytes then gives 0. A timeout (0) and an error (-1) both give false.
    pollfd wait{static_cast<int>(connection), POLLIN, 0};
    return ::poll(&wait, 1, milliseconds) > 0;
}

// Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE and by default end the test
// process.
void sendBytes(Socket connection, std::string_view bytes) {
    ::send(static_cast<int>(connection), bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void closeSocket(Socket socket) {
    ::shutdown(static_cast<int>(socket), SHUT_RDWR);  // wakes an accept waiting on it
    ::close(static_cast<int>(socket));
}

}  // namespace beamheading::testing
