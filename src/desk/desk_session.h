#pragma once
// One client of the desk's server: its requests read and answered
// (desk_session.cpp), its responses written (desk_session_writing.cpp), its
// stream of events (desk_session_events.cpp), in files of their own so that
// Beast's reading and its two ways of writing build side by side. Only the
// server's own files include it.

#include <array>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desk_route.h"
#include "desk_server.h"

namespace beamheading {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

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

    void start();

    /// Whether it has shown the token: such a client keeps its place.
    bool trusted() const { return trusted_; }

    /// An event for a client of /events; a client too far behind is dropped.
    void send(const std::string& event);

    void end();

private:
    // A request, whole within its time: a connection that sends nothing, or
    // sits idle so long between requests, is closed.
    void read();

    void onRead(beast::error_code error);

    void handle(const http::request<http::string_body>& request);

    void handleChange(const http::request<http::string_body>& request, const DeskRoute& route);

    void startEvents(const http::request<http::string_body>& request);

    // A client of /events sends nothing more; a read ends when it goes away.
    // What it sends all the same is read and let go.
    void watchClose();

    // What is queued goes out in one write; what comes meanwhile waits for the next.
    void writeNext();

    void reply(const http::request<http::string_body>& request, http::status status, std::string_view type,
               std::string body);

    // A text every response shares (the map, the state), written from where
    // it is.
    void replyShared(const http::request<http::string_body>& request, std::string_view type, SharedText body);

    void replyWith(unsigned version, bool keepAlive, bool headOnly, http::status status, std::string_view type,
                   SharedText body);

    void refuse(http::status status, std::string_view why);

    // Every response is of one type (so that Beast's writing is built once):
    // its body the text `kept`, which lives until the write is done.
    void write(const std::shared_ptr<Response>& response, SharedText kept);
    // Writes `response` (the head and the body `kept`, as they are set) and
    // then calls `then`: the one place Beast's writing is built, for the
    // answers and for the head of the stream of events.
    void writeThen(std::shared_ptr<Response> response, SharedText kept, std::function<void(beast::error_code)> then);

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

}  // namespace beamheading
