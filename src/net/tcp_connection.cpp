/*
 * Splits an address as typed into host and port by its brackets and colons, without looking the
 * name up. The host is taken from one of three forms, then shared checks refuse an empty host and
 * a bad port.
 */
#include "tcp_connection.h"

#include <algorithm>
#include <charconv>

namespace beamheading {

HostPort parseHostPort(std::string_view text, int defaultPort, std::string_view what) {
    const std::string whose(what);
    HostPort address;
    address.port = defaultPort;
    std::string_view port;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) throw FatalError(whose + " address " + std::string(text) + " has no ']'");
        address.host = std::string(text.substr(1, close - 1));
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') throw FatalError(whose + " address " + std::string(text) + " has more after ']'");
            port = rest.substr(1);
        }
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        // One colon parts host from port, as in localhost:4533; with more, as in ::1, the text is
        // kept whole as an IPv6 address.
        const std::size_t colon = text.find(':');
        address.host = std::string(text.substr(0, colon));
        port = text.substr(colon + 1);
    } else {
        address.host = std::string(text);  // a name, an IPv4 address or a bare IPv6 one
    }
    if (address.host.empty()) throw FatalError(whose + " address " + std::string(text) + " names no host");
    // A colon with nothing after it, as in "localhost:", comes in here too and is refused instead
    // of taking the default.
    if (!port.empty() || (text.find(':') != std::string_view::npos && text.back() == ':')) {
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        // The number must reach the end of the text, or 80x would pass as 80.
        if (error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) {
            throw FatalError(whose + " port '" + std::string(port) + "' is not a port from 1 to 65535");
        }
        address.port = number;
    }
    return address;
}

}  // namespace beamheading
