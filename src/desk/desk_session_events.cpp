/*
 * Turns a connection into a stream of events. Once the head is written, the whole state is queued
 * first and a read is armed to notice the client leaving. send() frames and queues each event;
 * writeNext() moves the queue into writing_ and repeats from its own completion until nothing
 * waits.
 */
#include "desk_session.h"

namespace beamheading {

void Session::send(const std::string& event) {
    if (!streaming_ || ended_) return;
    // Only waiting events count, not those being written: with a limit of 256, the 257th to queue
    // behind a slow write ends the client.
    if (queue_.size() >= server_->limits.queuedEvents) {
        end();
        return;
    }
    queue_.push_back("data: " + event + "\n\n");
    // A non-empty writing_ means a write is under way, whose completion will pick up the queue;
    // starting another here would mix the two on the wire.
    if (queue_.size() == 1 && writing_.empty()) writeNext();
}

void Session::startEvents(const http::request<http::string_body>& request) {
    // The head alone (no length: the events run until the client goes).
    auto head = std::make_shared<Response>(http::status::ok, request.version());
    head->set(http::field::content_type, "text/event-stream");
    head->set(http::field::cache_control, "no-store");
    head->set("X-Content-Type-Options", "nosniff");
    head->keep_alive(true);
    writeThen(head, nullptr, [self = shared_from_this()](beast::error_code error) {
        if (error || self->ended_) return self->end();
        self->stream_.expires_never();
        // The whole state first; then each change, as it happens.
        self->streaming_ = true;
        // streaming_ must be set first, or send() would drop this. Events broadcast before this
        // point are dropped for this client.
        self->send("{\"type\":\"state\",\"state\":" + *self->server_->requests.state() + "}");
        self->watchClose();
    });
}

void Session::watchClose() {
    // Reads from the socket itself, so the stream's write deadline doesn't apply to a client that
    // is rightly silent.
    stream_.socket().async_read_some(asio::buffer(ignored_),
                                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                                         if (error || self->ended_) return self->end();
                                         self->watchClose();
                                     });
}

void Session::writeNext() {
    // The write below refers to writing_ without copying it, so it must stay untouched until the
    // completion clears it.
    writing_.clear();
    for (const std::string& event : queue_) writing_ += event;
    queue_.clear();
    stream_.expires_after(secondsOf(server_->limits.writeSeconds));
    asio::async_write(stream_, asio::buffer(writing_),
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                          if (error || self->ended_) return self->end();
                          self->writing_.clear();
                          // The deadline is for a write alone; a quiet spell between events must
                          // not end the client.
                          self->stream_.expires_never();
                          if (!self->queue_.empty()) self->writeNext();
                      });
}

}  // namespace beamheading
