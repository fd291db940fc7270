// Fuzzes the desk's routing with requests of any bytes, parsed as the
// server parses them (Beast's parser, the desk's bounds): never a crash, a
// hang or a leak; nothing that changes anything without the token, from a
// foreign Host or Origin, or by another method than POST; a change's body
// always a JSON object.

#include <boost/beast/core/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <cstdint>
#include <string>
#include <string_view>

#include "desk/desk_route.h"

namespace http = boost::beast::http;

namespace {

constexpr std::string_view TOKEN = "0123456789abcdef0123456789abcdef";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(16 * 1024);
    parser.header_limit(8 * 1024);
    parser.eager(true);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_done()) return 0;
    const auto& request = parser.get();
    const beamheading::DeskRouting routing{TOKEN, 8073, "127.0.0.1", false};
    const beamheading::DeskRoute route = beamheading::routeRequest(request, routing);
    if (route.changes()) {
        const auto token = request.find("X-Desk-Token");
        if (token == request.end() || token->value() != TOKEN) __builtin_trap();
        if (request.method() != http::verb::post) __builtin_trap();
        if (request.count(http::field::host) != 1) __builtin_trap();
        const std::string_view host = request[http::field::host];
        if (host != "127.0.0.1:8073" && host != "localhost:8073" && host != "[::1]:8073") __builtin_trap();
        if (route.kind != beamheading::DeskRoute::Kind::Stop && !route.body.is_object()) __builtin_trap();
    }
    if (route.kind == beamheading::DeskRoute::Kind::Events && !route.tokenShown) __builtin_trap();
    if (route.kind == beamheading::DeskRoute::Kind::Refused && (route.status < 400 || route.status > 499)) {
        __builtin_trap();
    }
    return 0;
}
