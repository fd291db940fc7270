#include "desk_server.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <deque>
#include <set>

#include "base/fatal_error.h"

namespace beamheading {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::string_view SECURITY_POLICY =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'";

// The two texts the same, in a time that does not say where they differ.
bool sameSecret(std::string_view a, std::string_view b) {
    unsigned char differ = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

bool isNumericHost(std::string_view host) {
    if (host.starts_with('[')) return true;  // an IPv6 literal
    return !host.empty() && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

}  // namespace

class Session;

struct DeskServer::Inside : std::enable_shared_from_this<DeskServer::Inside> {
    Inside(asio::io_context& loop, std::string token, DeskRequests requests, DeskLimits limits)
        : loop(loop), acceptor(loop), token(std::move(token)), requests(std::move(requests)), limits(limits) {}

    void accept();
    bool hostAllowed(std::string_view host) const;

    asio::io_context& loop;
    tcp::acceptor acceptor;
    std::string token;
    DeskRequests requests;
    DeskLimits limits;
    unsigned short port = 0;
    bool wildcard = false;   // listening on every address
    std::string listenHost;  // "127.0.0.1", "[::1]", "192.168.1.5"
    std::set<Session*> sessions;
    std::deque<std::chrono::steady_clock::time_point> changes;  // the last second's
    bool closed = false;
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, std::shared_ptr<DeskServer::Inside> server)
        : stream_(std::move(socket)), server_(std::move(server)) {
        beast::error_code ignored;
        const auto peer = stream_.socket().remote_endpoint(ignored);
        loopback_ = !ignored && peer.address().is_loopback();
    }

    void start() {
        server_->sessions.insert(this);
        read();
    }

    /// An event for a client of /events; a client too far behind is dropped.
    void send(const std::string& event) {
        if (!streaming_ || ended_) return;
        if (queue_.size() >= server_->limits.queuedEvents) {
            end();
            return;
        }
        queue_.push_back("data: " + event + "\n\n");
        if (queue_.size() == 1 && writing_.empty()) writeNext();
    }

    void end() {
        if (ended_) return;
        ended_ = true;
        server_->sessions.erase(this);
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

private:
    void read() {
        parser_.emplace();
        parser_->body_limit(server_->limits.bodyBytes);
        parser_->header_limit(static_cast<std::uint32_t>(server_->limits.headerBytes));
        stream_.expires_after(seconds());
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRead(error); });
    }

    void onRead(beast::error_code error) {
        if (ended_) return;
        if (error == http::error::body_limit) return refuse(http::status::payload_too_large, "the body is too large");
        if (error == http::error::header_limit) {
            return refuse(http::status::request_header_fields_too_large, "the headers are too large");
        }
        if (error) return end();
        handle(parser_->release());
    }

    void handle(const http::request<http::string_body>& request) {
        const std::string host(request[http::field::host]);
        if (!server_->hostAllowed(host)) return refuse(http::status::misdirected_request, "not this desk's address");
        const auto origin = request.find(http::field::origin);
        if (origin != request.end() && origin->value() != "http://" + host) {
            return refuse(http::status::forbidden, "a page of another origin");
        }
        const std::string_view target = request.target();
        const std::string_view path = target.substr(0, target.find('?'));
        const bool change = path == "/turn" || path == "/tune" || path == "/stop";
        if (change) return handleChange(request, path);
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            return refuse(http::status::method_not_allowed, "only GET here");
        }
        const DeskRequests& asks = server_->requests;
        if (path == "/") return reply(request, http::status::ok, "text/html; charset=utf-8", asks.page(loopback_));
        if (path == "/desk.js")
            return reply(request, http::status::ok, "text/javascript; charset=utf-8", asks.script());
        if (path == "/map.svg") return reply(request, http::status::ok, "image/svg+xml", asks.map());
        if (path == "/state") return reply(request, http::status::ok, "application/json", asks.state());
        if (path == "/lookup") {
            const std::size_t q = target.find("?q=");
            std::string query = q == std::string_view::npos ? "" : decoded(target.substr(q + 3));
            return reply(request, http::status::ok, "application/json", asks.lookup(query));
        }
        if (path == "/events") return startEvents(request);
        refuse(http::status::not_found, "nothing here");
    }

    void handleChange(const http::request<http::string_body>& request, std::string_view path) {
        if (request.method() != http::verb::post) return refuse(http::status::method_not_allowed, "POST only");
        const auto given = request.find("X-Desk-Token");
        if (given == request.end()) return refuse(http::status::unauthorized, "no X-Desk-Token");
        if (!sameSecret(given->value(), server_->token)) return refuse(http::status::forbidden, "a wrong token");
        // A few changes a second at most, however many ask.
        auto& changes = server_->changes;
        const auto now = std::chrono::steady_clock::now();
        while (!changes.empty() && now - changes.front() > std::chrono::seconds(1)) changes.pop_front();
        if (changes.size() >= static_cast<std::size_t>(server_->limits.changesPerSecond)) {
            return refuse(http::status::too_many_requests, "too many changes a second");
        }
        changes.push_back(now);
        nlohmann::json body = nlohmann::json::object();
        if (path != "/stop") {
            body = nlohmann::json::parse(request.body(), nullptr, false);
            if (!body.is_object()) return refuse(http::status::bad_request, "the body is no JSON object");
        }
        const DeskRequests& asks = server_->requests;
        const std::string wrong = path == "/turn" ? asks.turn(body) : path == "/tune" ? asks.tune(body) : asks.stop();
        if (!wrong.empty()) return refuse(http::status::bad_request, wrong);
        reply(request, http::status::accepted, "application/json", "{\"taken\":true}");
    }

    void startEvents(const http::request<http::string_body>& request) {
        auto head = std::make_shared<http::response<http::empty_body>>(http::status::ok, request.version());
        head->set(http::field::content_type, "text/event-stream");
        head->set(http::field::cache_control, "no-store");
        head->set("X-Content-Type-Options", "nosniff");
        head->keep_alive(true);
        auto serializer = std::make_shared<http::response_serializer<http::empty_body>>(*head);
        stream_.expires_after(seconds());
        http::async_write_header(
            stream_, *serializer, [self = shared_from_this(), head, serializer](beast::error_code error, std::size_t) {
                if (error || self->ended_) return self->end();
                self->stream_.expires_never();
                // The whole state first; then each change, as it happens.
                self->streaming_ = true;
                self->send("{\"type\":\"state\",\"state\":" + self->server_->requests.state() + "}");
                self->watchClose();
            });
    }

    // A client of /events sends nothing more; a read ends when it goes away.
    void watchClose() {
        stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code) {
            char byte;
            beast::error_code error;
            if (self->stream_.socket().read_some(asio::buffer(&byte, 1), error) == 0 || error) return self->end();
            self->watchClose();
        });
    }

    // What is queued goes out in one write; what comes meanwhile waits for the next.
    void writeNext() {
        writing_.clear();
        for (const std::string& event : queue_) writing_ += event;
        queue_.clear();
        stream_.expires_after(seconds());
        asio::async_write(stream_, asio::buffer(writing_),
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error || self->ended_) return self->end();
                              self->writing_.clear();
                              self->stream_.expires_never();
                              if (!self->queue_.empty()) self->writeNext();
                          });
    }

    void reply(const http::request<http::string_body>& request, http::status status, std::string_view type,
               std::string body) {
        auto response = std::make_shared<http::response<http::string_body>>(status, request.version());
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Content-Security-Policy", SECURITY_POLICY);
        response->set("Referrer-Policy", "no-referrer");
        response->keep_alive(request.keep_alive());
        if (request.method() != http::verb::head) response->body() = std::move(body);
        response->prepare_payload();
        write(response);
    }

    void refuse(http::status status, std::string_view why) {
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->set("X-Content-Type-Options", "nosniff");
        response->keep_alive(false);
        response->body() = std::string(why) + "\n";
        response->prepare_payload();
        write(response);
    }

    template <typename Response>
    void write(const std::shared_ptr<Response>& response) {
        stream_.expires_after(seconds());
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code error, std::size_t) {
                              if (error || !response->keep_alive()) return self->end();
                              self->read();
                          });
    }

    std::chrono::steady_clock::duration seconds() const {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(server_->limits.requestSeconds));
    }

    // "%20" and "+" in a query, as a form sends them.
    static std::string decoded(std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size() && out.size() < 200; ++i) {
            if (text[i] == '+') {
                out += ' ';
            } else if (text[i] == '%' && i + 2 < text.size()) {
                const auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
                out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    beast::tcp_stream stream_;
    std::shared_ptr<DeskServer::Inside> server_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::deque<std::string> queue_;  // events not yet written
    std::string writing_;            // the events of the write under way
    bool loopback_ = false;
    bool streaming_ = false;
    bool ended_ = false;
};

void DeskServer::Inside::accept() {
    acceptor.async_accept([self = shared_from_this()](beast::error_code error, tcp::socket socket) {
        if (self->closed) return;
        if (!error) {
            if (self->sessions.size() >= self->limits.clients) {
                beast::error_code ignored;
                socket.close(ignored);  // too many at once: the newest goes
            } else {
                std::make_shared<Session>(std::move(socket), self)->start();
            }
        }
        self->accept();
    });
}

bool DeskServer::Inside::hostAllowed(std::string_view host) const {
    const std::string port = ":" + std::to_string(this->port);
    if (!host.ends_with(port)) return false;
    const std::string_view name = host.substr(0, host.size() - port.size());
    if (name == "localhost" || name == "127.0.0.1" || name == "[::1]" || name == listenHost) return true;
    // Listening everywhere, the desk is reached by any of its addresses;
    // never by a name, which another site's page could have rebound.
    return wildcard && isNumericHost(name);
}

DeskServer::DeskServer(asio::io_context& loop, const tcp::endpoint& endpoint, std::string token, DeskRequests requests,
                       DeskLimits limits)
    : inside_(std::make_shared<Inside>(loop, std::move(token), std::move(requests), limits)) {
    beast::error_code error;
    inside_->acceptor.open(endpoint.protocol(), error);
    if (!error) inside_->acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) inside_->acceptor.bind(endpoint, error);
    if (!error) inside_->acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        throw FatalError("the desk can't listen on " + endpoint.address().to_string() + ":" +
                         std::to_string(endpoint.port()) + " (" + error.message() + ");\ngive another with --listen");
    }
    inside_->port = inside_->acceptor.local_endpoint().port();
    inside_->wildcard = endpoint.address().is_unspecified();
    const std::string address = endpoint.address().to_string();
    inside_->listenHost = endpoint.address().is_v6() ? "[" + address + "]" : address;
    inside_->accept();
}

DeskServer::~DeskServer() { close(); }

unsigned short DeskServer::port() const { return inside_->port; }

void DeskServer::broadcast(const std::string& event) {
    const std::set<Session*> sessions = inside_->sessions;  // a send may drop one
    for (Session* session : sessions) session->send(event);
}

void DeskServer::close() {
    if (inside_->closed) return;
    inside_->closed = true;
    beast::error_code ignored;
    inside_->acceptor.close(ignored);
    const std::set<Session*> sessions = inside_->sessions;
    for (Session* session : sessions) session->end();
}

std::size_t DeskServer::clients() const { return inside_->sessions.size(); }

}  // namespace beamheading
