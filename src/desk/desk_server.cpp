/*
 * Takes connections on one endpoint and hands each to a Session, with a table of weak references
 * that serves the bound and the broadcasts. The accept handler arms the next accept, so at most
 * one is outstanding until close(). Sessions and pending handlers share ownership of Inside, which
 * can therefore outlive the DeskServer until the last of them lets go. What the constructor
 * records of the bound address is what routing() later passes to routeRequest.
 */
#include "desk_server.h"

#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <vector>

#include "base/fatal_error.h"
#include "desk_session.h"

namespace beamheading {

void DeskServer::Inside::accept() {
    acceptor.async_accept([self = shared_from_this()](beast::error_code error, tcp::socket socket) {
        // Closing the acceptor completes the pending accept with an error; without this check that
        // would be noted as a fault and tried again.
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
        // A success arms the note again, so each run of failures is told once.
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
        // end() takes the session out of the table at once: with a bound of 128 the count falls to
        // 127, and the newcomer makes it 128 again. The loop has been left by now, so the erase
        // can't upset its iterator.
        untrusted->end();
    }
    // Nothing here keeps the session; start() arms a read whose handler holds it.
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
    // Read back from the socket, since port 0 in the endpoint lets the system choose one.
    inside_->port = inside_->acceptor.local_endpoint().port();
    inside_->wildcard = endpoint.address().is_unspecified();
    const std::string address = endpoint.address().to_string();
    inside_->listenHost = endpoint.address().is_v6() ? "[" + address + "]" : address;
    // accept() calls shared_from_this(), which works only once a shared_ptr owns Inside, so it
    // can't be called from Inside's constructor.
    inside_->accept();
}

DeskServer::~DeskServer() { close(); }

unsigned short DeskServer::port() const { return inside_->port; }

void DeskServer::broadcast(const std::string& event) {
    for (const auto& session : inside_->everySession()) session->send(event);
}

void DeskServer::close() {
    if (inside_->closed) return;
    // Set before the sessions are ended, so that handlers still to run see it and stop. The early
    // return lets the destructor follow an explicit close().
    inside_->closed = true;
    beast::error_code ignored;
    inside_->acceptor.close(ignored);
    inside_->retry.cancel();
    for (const auto& session : inside_->everySession()) session->end();
}

std::size_t DeskServer::clients() const { return inside_->sessions.size(); }

}  // namespace beamheading
