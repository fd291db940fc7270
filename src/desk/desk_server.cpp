#include "desk_server.h"

#include <array>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "base/fatal_error.h"
#include "desk_route.h"

namespace beamheading {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::string_view SECURITY_POLICY =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'";

}  // namespace

class Session;

struct DeskServer::Inside : std::enable_shared_from_this<DeskServer::Inside> {
    Inside(asio::io_context& on, std::string secret, DeskRequests asks, DeskLimits bounds, Clock& counting)
        : loop(on),
          acceptor(on),
          retry(on),
          token(std::move(secret)),
          requests(std::move(asks)),
          limits(bounds),
          clock(counting) {}

    void accept();
    void admit(tcp::socket socket);
    DeskRouting routing() const { return {token, port, listenHost, wildcard}; }
    /// The sessions as they stand, the oldest first: a send or an end may
    /// drop one while they are gone through.
    std::vector<std::shared_ptr<Session>> everySession() const;

    asio::io_context& loop;
    tcp::acceptor acceptor;
    asio::steady_timer retry;  // an accept that failed (no descriptor left) is tried again after it
    std::string token;
    DeskRequests requests;
    DeskLimits limits;
    Clock& clock;
    unsigned short port = 0;
    bool wildcard = false;   // listening on every address
    std::string listenHost;  // "127.0.0.1", "[::1]", "192.168.1.5"
    // Each connection by the order it came in; the server refers to none
    // that has gone.
    std::map<std::uint64_t, std::weak_ptr<Session>> sessions;
    std::uint64_t nextSession = 0;
    std::deque<double> changes;  // the last second's, on the clock's steady seconds
    bool acceptFailed = false;   // said once
    bool closed = false;
};

class Session : public std::enable_shared_from_this<Session> {
    using Body = http::span_body<const char>;
    using Response = http::response<Body>;

public:
    Session(tcp::socket socket, std::shared_ptr<DeskServer::Inside> server, std::uint64_t number)
        : stream_(std::move(socket)), server_(std::move(server)), number_(number) {
        beast::error_code ignored;
        const auto peer = stream_.socket().remote_endpoint(ignored);
        loopback_ = !ignored && peer.address().is_loopback();
    }
    ~Session() { server_->sessions.erase(number_); }

    void start() {
        server_->sessions[number_] = weak_from_this();
        read();
    }

    /// Whether it has shown the token: such a client keeps its place.
    bool trusted() const { return trusted_; }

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
        server_->sessions.erase(number_);
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

private:
    // A request, whole within its time: a connection that sends nothing, or
    // sits idle so long between requests, is closed.
    void read() {
        parser_.emplace();
        parser_->body_limit(server_->limits.bodyBytes);
        parser_->header_limit(static_cast<std::uint32_t>(server_->limits.headerBytes));
        stream_.expires_after(secondsOf(server_->limits.requestSeconds));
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
        // Whatever goes wrong in one request's handling is that request's
        // answer, never the desk's end.
        try {
            handle(parser_->release());
        } catch (const std::exception& fault) {
            if (server_->requests.note) server_->requests.note(std::string("a request failed: ") + fault.what());
            refuse(http::status::internal_server_error, "the desk could not answer that");
        }
    }

    void handle(const http::request<http::string_body>& request) {
        const DeskRoute route = routeRequest(request, server_->routing());
        if (route.tokenShown) trusted_ = true;
        if (route.kind == DeskRoute::Kind::Refused) return refuse(static_cast<http::status>(route.status), route.why);
        if (route.changes()) return handleChange(request, route);
        const DeskRequests& asks = server_->requests;
        switch (route.kind) {
        case DeskRoute::Kind::Page:
            return reply(request, http::status::ok, "text/html; charset=utf-8", asks.page(loopback_));
        case DeskRoute::Kind::Script:
            return reply(request, http::status::ok, "text/javascript; charset=utf-8", asks.script());
        case DeskRoute::Kind::Style: return reply(request, http::status::ok, "text/css; charset=utf-8", asks.style());
        case DeskRoute::Kind::Map:
            return replyShared(request, "image/svg+xml", asks.map(route.largeNames));
        case DeskRoute::Kind::State: return replyShared(request, "application/json", asks.state());
        case DeskRoute::Kind::Lookup:
            return reply(request, http::status::ok, "application/json", asks.lookup(route.query));
        case DeskRoute::Kind::Events: return startEvents(request);
        default: return refuse(http::status::not_found, "nothing here");
        }
    }

    void handleChange(const http::request<http::string_body>& request, const DeskRoute& route) {
        // A few changes a second at most, however many ask.
        auto& changes = server_->changes;
        const double now = server_->clock.seconds();
        while (!changes.empty() && now - changes.front() >= 1) changes.pop_front();
        if (changes.size() >= static_cast<std::size_t>(server_->limits.changesPerSecond)) {
            return refuse(http::status::too_many_requests, "too many changes a second");
        }
        changes.push_back(now);
        // Answered once the desk has done with it, perhaps after a daemon's
        // reply: the connection waits, the loop does not.
        const unsigned version = request.version();
        const bool keepAlive = request.keep_alive();
        DeskRequests::Done done = [self = shared_from_this(), version, keepAlive](const std::string& wrong) {
            if (self->ended_) return;
            if (!wrong.empty()) return self->refuse(http::status::bad_request, wrong);
            self->replyWith(version, keepAlive, false, http::status::accepted, "application/json",
                            std::make_shared<const std::string>("{\"taken\":true}"));
        };
        const DeskRequests& asks = server_->requests;
        if (route.kind == DeskRoute::Kind::Turn) {
            asks.turn(route.body, std::move(done));
        } else if (route.kind == DeskRoute::Kind::Tune) {
            asks.tune(route.body, std::move(done));
        } else {
            asks.stop(std::move(done));
        }
    }

    void startEvents(const http::request<http::string_body>& request) {
        auto head = std::make_shared<Response>(http::status::ok, request.version());
        head->set(http::field::content_type, "text/event-stream");
        head->set(http::field::cache_control, "no-store");
        head->set("X-Content-Type-Options", "nosniff");
        head->keep_alive(true);
        auto serializer = std::make_shared<http::response_serializer<Body>>(*head);
        stream_.expires_after(secondsOf(server_->limits.writeSeconds));
        http::async_write_header(
            stream_, *serializer, [self = shared_from_this(), head, serializer](beast::error_code error, std::size_t) {
                if (error || self->ended_) return self->end();
                self->stream_.expires_never();
                // The whole state first; then each change, as it happens.
                self->streaming_ = true;
                self->send("{\"type\":\"state\",\"state\":" + *self->server_->requests.state() + "}");
                self->watchClose();
            });
    }

    // A client of /events sends nothing more; a read ends when it goes away.
    // What it sends all the same is read and let go.
    void watchClose() {
        stream_.socket().async_read_some(asio::buffer(ignored_),
                                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                                             if (error || self->ended_) return self->end();
                                             self->watchClose();
                                         });
    }

    // What is queued goes out in one write; what comes meanwhile waits for the next.
    void writeNext() {
        writing_.clear();
        for (const std::string& event : queue_) writing_ += event;
        queue_.clear();
        stream_.expires_after(secondsOf(server_->limits.writeSeconds));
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
        replyWith(request.version(), request.keep_alive(), request.method() == http::verb::head, status, type,
                  std::make_shared<const std::string>(std::move(body)));
    }

    // A text every response shares (the map, the state), written from where
    // it is.
    void replyShared(const http::request<http::string_body>& request, std::string_view type, SharedText body) {
        replyWith(request.version(), request.keep_alive(), request.method() == http::verb::head, http::status::ok,
                  type, std::move(body));
    }

    void replyWith(unsigned version, bool keepAlive, bool headOnly, http::status status, std::string_view type,
                   SharedText body) {
        auto response = std::make_shared<Response>(status, version);
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Content-Security-Policy", SECURITY_POLICY);
        response->set("Referrer-Policy", "no-referrer");
        response->keep_alive(keepAlive);
        write(response, headOnly ? nullptr : std::move(body));
    }

    void refuse(http::status status, std::string_view why) {
        auto response = std::make_shared<Response>(status, 11);
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->set("X-Content-Type-Options", "nosniff");
        response->keep_alive(false);
        write(response, std::make_shared<const std::string>(std::string(why) + "\n"));
    }

    // Every response is of one type (so that Beast's writing is built once):
    // its body the text `kept`, which lives until the write is done.
    void write(const std::shared_ptr<Response>& response, SharedText kept) {
        if (kept) response->body() = {kept->data(), kept->size()};
        response->prepare_payload();
        stream_.expires_after(secondsOf(server_->limits.writeSeconds));
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, kept](beast::error_code error, std::size_t) {
                              if (error || !response->keep_alive()) return self->end();
                              self->read();
                          });
    }

    static std::chrono::steady_clock::duration secondsOf(double seconds) {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }

    beast::tcp_stream stream_;
    std::shared_ptr<DeskServer::Inside> server_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::uint64_t number_;
    std::deque<std::string> queue_;  // events not yet written
    std::string writing_;            // the events of the write under way
    std::array<char, 256> ignored_;  // what a client of /events sends
    bool loopback_ = false;
    bool trusted_ = false;
    bool streaming_ = false;
    bool ended_ = false;
};

void DeskServer::Inside::accept() {
    acceptor.async_accept([self = shared_from_this()](beast::error_code error, tcp::socket socket) {
        if (self->closed) return;
        if (error) {
            // Out of descriptors, say: said once, and tried again shortly
            // rather than at once and for ever.
            if (!self->acceptFailed && self->requests.note) {
                self->requests.note("the desk can't take a connection (" + error.message() + "); trying again");
            }
            self->acceptFailed = true;
            self->retry.expires_after(std::chrono::milliseconds(100));
            self->retry.async_wait([self](beast::error_code waited) {
                if (!waited && !self->closed) self->accept();
            });
            return;
        }
        self->acceptFailed = false;
        self->admit(std::move(socket));
        self->accept();
    });
}

// At the bound, the oldest connection that never showed the token makes
// room; when every one has shown it, the newest goes.
void DeskServer::Inside::admit(tcp::socket socket) {
    if (sessions.size() >= limits.clients) {
        std::shared_ptr<Session> untrusted;
        for (const auto& [number, weak] : sessions) {
            if (const auto session = weak.lock(); session && !session->trusted()) {
                untrusted = session;
                break;
            }
        }
        if (!untrusted) {
            beast::error_code ignored;
            socket.close(ignored);
            return;
        }
        untrusted->end();
    }
    std::make_shared<Session>(std::move(socket), shared_from_this(), nextSession++)->start();
}

std::vector<std::shared_ptr<Session>> DeskServer::Inside::everySession() const {
    std::vector<std::shared_ptr<Session>> every;
    every.reserve(sessions.size());
    for (const auto& [number, weak] : sessions) {
        if (auto session = weak.lock()) every.push_back(std::move(session));
    }
    return every;
}

DeskServer::DeskServer(asio::io_context& loop, const tcp::endpoint& endpoint, std::string token, DeskRequests requests,
                       DeskLimits limits, Clock& clock)
    : inside_(std::make_shared<Inside>(loop, std::move(token), std::move(requests), limits, clock)) {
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
    for (const auto& session : inside_->everySession()) session->send(event);
}

void DeskServer::close() {
    if (inside_->closed) return;
    inside_->closed = true;
    beast::error_code ignored;
    inside_->acceptor.close(ignored);
    inside_->retry.cancel();
    for (const auto& session : inside_->everySession()) session->end();
}

std::size_t DeskServer::clients() const { return inside_->sessions.size(); }

}  // namespace beamheading
