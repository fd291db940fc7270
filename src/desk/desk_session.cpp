/*
 * Carries one connection through its requests, one at a time: a read, the routing of what came,
 * then an answer given at once or, for a change, from a callback. The next read is armed only
 * after the answer is written, so requests on a connection never overlap. Pending handlers and
 * callbacks hold the session alive, and since end() can come while they wait, they test ended_
 * before they go on.
 */
#include "desk_session.h"

namespace beamheading {

void Session::start() {
    // Done here and not in the constructor, because weak_from_this() is empty until a shared_ptr
    // owns the session.
    server_->sessions[number_] = weak_from_this();
    read();
}

// May be called again at no cost, as several handlers can each find the connection gone. The table
// entry goes at once, while the object lives on until its last handler has run.
void Session::end() {
    if (ended_) return;
    ended_ = true;
    server_->sessions.erase(number_);
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
}

void Session::read() {
    // A parser takes one message only, so each request gets a fresh one. buffer_ is kept, since it
    // may already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(server_->limits.bodyBytes);
    parser_->header_limit(static_cast<std::uint32_t>(server_->limits.headerBytes));
    stream_.expires_after(secondsOf(server_->limits.requestSeconds));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->onRead(error); });
}

void Session::onRead(beast::error_code error) {
    if (ended_) return;
    // The two limits are told to the client; other errors, a timeout or a closed connection among
    // them, end the session without an answer.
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

void Session::handle(const http::request<http::string_body>& request) {
    const DeskRoute route = routeRequest(request, server_->routing());
    // Set and never cleared: a later request without the token doesn't cost the connection its
    // place.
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
    case DeskRoute::Kind::Map: return replyShared(request, "image/svg+xml", asks.map(route.largeNames));
    case DeskRoute::Kind::State: return replyShared(request, "application/json", asks.state());
    case DeskRoute::Kind::Lookup: return reply(request, http::status::ok, "application/json", asks.lookup(route.query));
    case DeskRoute::Kind::Events: return startEvents(request);
    // Each kind in the enum has been dealt with by now, so this answers only one added later
    // without a case of its own.
    default: return refuse(http::status::not_found, "nothing here");
    }
}

void Session::handleChange(const http::request<http::string_body>& request, const DeskRoute& route) {
    // A few changes a second at most, however many ask.
    auto& changes = server_->changes;
    // The window slides and is shared by all connections. With a limit of 4 and changes at 10.0,
    // 10.2, 10.4 and 10.6, one at 10.9 is refused; at 11.0 the first drops out and a change is
    // taken again.
    const double now = server_->clock.seconds();
    while (!changes.empty() && now - changes.front() >= 1) changes.pop_front();
    if (changes.size() >= static_cast<std::size_t>(server_->limits.changesPerSecond)) {
        return refuse(http::status::too_many_requests, "too many changes a second");
    }
    // Counted only once let through, so refused attempts don't prolong the wait. A QSO to log
    // counts like the others.
    changes.push_back(now);
    // Answered once the desk has done with it, perhaps after a daemon's
    // reply: the connection waits, the loop does not.
    const unsigned version = request.version();
    // Copied out because the request is a temporary of onRead(), gone by the time a late answer is
    // written.
    const bool keepAlive = request.keep_alive();
    // No read is armed while the desk works, so this callback is what keeps the session alive. It
    // is to be called once: a second call would start another response on the same stream.
    DeskRequests::Done done = [self = shared_from_this(), version, keepAlive](const std::string& wrong) {
        if (self->ended_) return;
        if (!wrong.empty()) return self->refuse(http::status::bad_request, wrong);
        self->replyWith(version, keepAlive, false, http::status::accepted, "application/json",
                        std::make_shared<const std::string>("{\"taken\":true}"));
    };
    const DeskRequests& asks = server_->requests;
    if (route.kind == DeskRoute::Kind::Log) {
        if (!asks.log) return refuse(http::status::not_found, "this desk logs no QSOs");
        asks.log(route.body, [self = shared_from_this(), version, keepAlive](int status, const std::string& json) {
            if (self->ended_) return;
            self->replyWith(version, keepAlive, false, static_cast<http::status>(status), "application/json",
                            std::make_shared<const std::string>(json));
        });
        return;
    }
    if (route.kind == DeskRoute::Kind::Turn) {
        asks.turn(route.body, std::move(done));
    } else if (route.kind == DeskRoute::Kind::Tune) {
        asks.tune(route.body, std::move(done));
    } else {
        asks.stop(std::move(done));
    }
}

}  // namespace beamheading
