#pragma once
// What a request to the desk asks for, decided from the request alone: the
// Host and Origin rules, the token, the method, the path and a change's
// body. The server does what the route says (and counts the changes a
// second); nothing here touches a socket, so every byte a client can send is
// tried against it without a network (fuzz/fuzz_desk_request.cpp).

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace beamheading {

/// Where the desk listens, and its secret.
struct DeskRouting {
    std::string_view token;
    unsigned short port = 0;
    std::string_view listenHost;  // "127.0.0.1", "[::1]", "192.168.1.5"
    bool wildcard = false;        // listening on every address
};

struct DeskRoute {
    enum class Kind { Refused, Page, Script, Style, Map, State, Lookup, Events, Turn, Tune, Stop, Log };
    Kind kind = Kind::Refused;
    int status = 0;           // Refused: the HTTP status
    std::string why;          // Refused: what is wrong, for the client
    std::string query;        // Lookup: the text asked for, decoded
    bool largeNames = false;  // Map: the one for a small screen (?names=large)
    nlohmann::json body;      // Turn, Tune and Log: the change, a JSON object
    bool tokenShown = false;
    bool changes() const { return kind == Kind::Turn || kind == Kind::Tune || kind == Kind::Stop || kind == Kind::Log; }
};

DeskRoute routeRequest(const boost::beast::http::request<boost::beast::http::string_body>& request,
                       const DeskRouting& routing);

/// The two texts the same, in a time that does not say where they differ.
bool sameSecret(std::string_view a, std::string_view b);

}  // namespace beamheading
