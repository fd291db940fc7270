/*
 * Decides what a parsed HTTP request is asking for and hands back a DeskRoute, which holds either
 * the kind with its arguments or a refusal's status and reason. Checks run in order, and the first
 * to fail returns at once: Host, Origin, then method, token and body for the four commands. Other
 * paths take GET or HEAD, and of these only the event stream needs the token. No state is kept
 * between calls; the answer rests on the request and the DeskRouting passed in.
 */
#include "desk_route.h"

namespace beamheading {

namespace http = boost::beast::http;

namespace {

bool isNumericHost(std::string_view host) {
    if (host.starts_with('[')) return true;  // an IPv6 literal
    return !host.empty() && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

bool hostAllowed(std::string_view host, const DeskRouting& routing) {
    const std::string port = ":" + std::to_string(routing.port);
    // The port must be spelled out: with port 8073, "localhost:8073" leaves the name "localhost",
    // while a bare "localhost" is refused.
    if (!host.ends_with(port)) return false;
    const std::string_view name = host.substr(0, host.size() - port.size());
    if (name == "localhost" || name == "127.0.0.1" || name == "[::1]" || name == routing.listenHost) return true;
    // Listening everywhere, the desk is reached by any of its addresses;
    // never by a name, which another site's page could have rebound.
    return routing.wildcard && isNumericHost(name);
}

// "%20" and "+" in a query, as a form sends them.
std::string decoded(std::string_view text) {
    std::string out;
    // Stops once 200 bytes have been written, however long the query is.
    for (std::size_t i = 0; i < text.size() && out.size() < 200; ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            // Setting bit 0x20 folds capitals to lower case, so "%2F" gives 2 * 16 + 15 = 47, a
            // slash.
            const auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            // The loop's own increment steps over the third character.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

DeskRoute refused(int status, std::string why) {
    DeskRoute route;
    route.status = status;
    route.why = std::move(why);
    return route;
}

// The token in X-Desk-Token or, where `inQuery`, as ?token=: refused when it
// is missing or wrong.
std::optional<DeskRoute> withoutToken(const http::request<http::string_body>& request, const DeskRouting& routing,
                                      bool inQuery) {
    // A view into the request, not a copy; it must not outlive it.
    std::optional<std::string_view> given;
    if (const auto header = request.find("X-Desk-Token"); header != request.end()) {
        // The header wins: when it is present, the query isn't looked at, even if the header's
        // token is wrong.
        given = header->value();
    } else if (inQuery) {
        const std::string_view target = request.target();
        const std::size_t at = target.find("?token=");
        if (at != std::string_view::npos) {
            const std::string_view rest = target.substr(at + 7);
            // Without a further '&', find gives npos and the rest is taken whole.
            given = rest.substr(0, rest.find('&'));
        }
    }
    if (!given) return refused(401, "no X-Desk-Token");
    if (!sameSecret(*given, routing.token)) return refused(403, "a wrong token");
    return std::nullopt;
}

}  // namespace

// Differences are gathered over the shorter length instead of returning at the first one, so the
// time taken doesn't tell where two secrets of equal length part.
bool sameSecret(std::string_view a, std::string_view b) {
    unsigned char differ = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

DeskRoute routeRequest(const http::request<http::string_body>& request, const DeskRouting& routing) {
    if (request.count(http::field::host) != 1) return refused(400, "one Host header");
    if (request.count(http::field::origin) > 1) return refused(400, "one Origin at most");
    const std::string_view host = request[http::field::host];
    if (!hostAllowed(host, routing)) return refused(421, "not this desk's address");
    const auto origin = request.find(http::field::origin);
    // A request without Origin passes; one that has it must match scheme, name and port exactly.
    if (origin != request.end() && origin->value() != "http://" + std::string(host)) {
        return refused(403, "a page of another origin");
    }
    const std::string_view target = request.target();
    const std::string_view path = target.substr(0, target.find('?'));
    DeskRoute route;
    if (path == "/turn" || path == "/tune" || path == "/stop" || path == "/log") {
        if (request.method() != http::verb::post) return refused(405, "POST only");
        if (auto refusal = withoutToken(request, routing, false)) return *refusal;
        route.tokenShown = true;
        route.kind = path == "/turn"   ? DeskRoute::Kind::Turn
                     : path == "/tune" ? DeskRoute::Kind::Tune
                     : path == "/log"  ? DeskRoute::Kind::Log
                                       : DeskRoute::Kind::Stop;
        if (route.kind != DeskRoute::Kind::Stop) {
            // With false as the last argument a bad body doesn't throw: it yields a discarded
            // value, which is no object and so ends in the 400 below.
            route.body = nlohmann::json::parse(request.body(), nullptr, false);
            if (!route.body.is_object()) return refused(400, "the body is no JSON object");
        }
        return route;
    }
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        return refused(405, "only GET here");
    }
    if (path == "/") {
        route.kind = DeskRoute::Kind::Page;
    } else if (path == "/desk.js") {
        route.kind = DeskRoute::Kind::Script;
    } else if (path == "/desk.css") {
        route.kind = DeskRoute::Kind::Style;
    } else if (path == "/map.svg") {
        route.kind = DeskRoute::Kind::Map;
        // For a bare "/map.svg", size 8, the start would be 9, past the end, and substr would
        // throw; min holds it at 8, giving an empty query.
        const std::string_view query = target.substr(std::min(target.size(), path.size() + 1));
        route.largeNames = query == "names=large" || query.starts_with("names=large&");
    } else if (path == "/state") {
        route.kind = DeskRoute::Kind::State;
    } else if (path == "/lookup") {
        route.kind = DeskRoute::Kind::Lookup;
        const std::size_t q = target.find("?q=");
        if (q != std::string_view::npos) route.query = decoded(target.substr(q + 3));
    } else if (path == "/events") {
        // The query is accepted here because a browser's EventSource can't set headers of its own.
        if (auto refusal = withoutToken(request, routing, true)) return *refusal;
        route.tokenShown = true;
        route.kind = DeskRoute::Kind::Events;
    } else {
        return refused(404, "nothing here");
    }
    return route;
}

}  // namespace beamheading
