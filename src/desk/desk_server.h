#pragma once
// The desk's HTTP server, on Boost.Beast and Boost.Asio, in the loop that
// owns the desk's state: the page, the map, the state, a stream of
// Server-Sent Events, the three requests that move something (turn,
// tune, stop), and a QSO logged.
//
// The antenna is a machine that moves, so: a request that changes
// something, and the stream of events, carries the desk's token (in
// X-Desk-Token; the stream, which a browser's EventSource opens without
// headers, may give it as ?token=): none is 401, a wrong one 403. A Host
// that is not the desk's own address, localhost or 127.0.0.1 (a page of
// another site that rebound its name) is 421, an Origin not the desk's own
// 403, two of either 400, and no cross-origin access is granted; a GET on a
// change changes nothing (405). Every request and client is bounded: the
// request's body and headers, the time a request may take to come whole
// and a connection may sit idle, the clients at once (at the bound, the
// oldest that never showed the token makes room), each client's queue of
// events (one that can't keep up is dropped), a write's time, and the
// changes a second. A request whose handling fails answers 500 and the
// desk goes on. Nothing of the file system is served.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace beamheading {

using SharedText = std::shared_ptr<const std::string>;

/// What the server asks of the desk, on the loop's thread. A change is
/// answered through its `done`, at once or once the daemon has answered:
/// empty when it is taken (202), else what is wrong with it (400).
struct DeskRequests {
    using Done = std::function<void(const std::string& wrong)>;
    std::function<std::string(bool loopback)> page;  // with the token for a client on this machine
    std::function<std::string()> script;
    std::function<std::string()> style;
    // The map and the state are texts made once a change and shared by
    // every response until the next.
    std::function<SharedText(bool largeNames)> map;  // large names: the map for a small screen
    std::function<SharedText()> state;
    std::function<std::string(std::string_view query)> lookup;
    std::function<void(const nlohmann::json& body, Done done)> turn;
    std::function<void(const nlohmann::json& body, Done done)> tune;
    std::function<void(Done done)> stop;
    // A QSO logged: answered with its status (200 logged, 409 a duplicate
    // not written, 400 a field wrong, 503 the log can't be written) and a
    // JSON object saying so.
    using Answer = std::function<void(int status, const std::string& json)>;
    std::function<void(const nlohmann::json& body, Answer answer)> log;
    std::function<void(const std::string& message)> note;  // a fault the desk goes on after, for standard error
};

struct DeskLimits {
    std::size_t clients = 128;          // connections at once
    std::size_t bodyBytes = 16 * 1024;  // a request's body
    std::size_t headerBytes = 8 * 1024;
    std::size_t queuedEvents = 256;  // a client further behind than this is dropped
    double requestSeconds = 2;       // a request not whole by then, or a connection idle so long, is closed
    double writeSeconds = 10;        // a write not taken by then ends the client
    int changesPerSecond = 4;        // turn, tune and stop, together
};

class DeskServer {
public:
    /// Listens on `endpoint` (port 0: a free one). Throws FatalError when it
    /// can't.
    /// The changes a second are counted on `clock`'s steady seconds.
    DeskServer(boost::asio::io_context& loop, const boost::asio::ip::tcp::endpoint& endpoint, std::string token,
               DeskRequests requests, DeskLimits limits = {}, Clock& clock = systemClock());
    ~DeskServer();
    DeskServer(const DeskServer&) = delete;
    DeskServer& operator=(const DeskServer&) = delete;

    unsigned short port() const;
    /// Sends the event to every client of /events.
    void broadcast(const std::string& event);
    /// Stops listening and ends every client.
    void close();
    std::size_t clients() const;

    struct Inside;

private:
    std::shared_ptr<Inside> inside_;
};

}  // namespace beamheading
