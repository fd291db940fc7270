/*
 * Builds the session's HTTP responses and writes them. Full answers and refusals meet in write(),
 * which then reads the next request or ends the connection; the head of an event stream goes
 * straight to writeThen() with its own continuation. Bodies are spans over shared text, so a large
 * map is sent to many clients without a copy for each.
 */
#include "desk_session.h"

namespace beamheading {

namespace {

// Scripts fall under default-src, so inline ones are blocked, while inline styles and data: images
// are let through. No page may frame the desk.
constexpr std::string_view SECURITY_POLICY =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; frame-ancestors 'none'";

}  // namespace

void Session::reply(const http::request<http::string_body>& request, http::status status, std::string_view type,
                    std::string body) {
    replyWith(request.version(), request.keep_alive(), request.method() == http::verb::head, status, type,
              std::make_shared<const std::string>(std::move(body)));
}

void Session::replyShared(const http::request<http::string_body>& request, std::string_view type, SharedText body) {
    replyWith(request.version(), request.keep_alive(), request.method() == http::verb::head, http::status::ok, type,
              std::move(body));
}

void Session::replyWith(unsigned version, bool keepAlive, bool headOnly, http::status status, std::string_view type,
                        SharedText body) {
    auto response = std::make_shared<Response>(status, version);
    response->set(http::field::content_type, type);
    response->set(http::field::cache_control, "no-store");
    response->set("X-Content-Type-Options", "nosniff");
    response->set("Content-Security-Policy", SECURITY_POLICY);
    response->set("Referrer-Policy", "no-referrer");
    response->keep_alive(keepAlive);
    // For HEAD, null makes write() leave the body empty.
    write(response, headOnly ? nullptr : std::move(body));
}

void Session::refuse(http::status status, std::string_view why) {
    // Takes no request, since a limit may have been passed before one was whole; hence the fixed
    // 11, which is HTTP/1.1. Without keep-alive, write() ends the session afterwards, so unread
    // bytes of a refused body are never taken for a new request.
    auto response = std::make_shared<Response>(status, 11);
    response->set(http::field::content_type, "text/plain; charset=utf-8");
    response->set("X-Content-Type-Options", "nosniff");
    response->keep_alive(false);
    write(response, std::make_shared<const std::string>(std::string(why) + "\n"));
}

void Session::write(const std::shared_ptr<Response>& response, SharedText kept) {
    if (kept) response->body() = {kept->data(), kept->size()};
    // Must follow the body, whose size it puts in Content-Length.
    response->prepare_payload();
    writeThen(response, std::move(kept), [self = shared_from_this(), response](beast::error_code error) {
        if (error || !response->keep_alive()) return self->end();
        self->read();
    });
}

void Session::writeThen(std::shared_ptr<Response> response, SharedText kept,
                        std::function<void(beast::error_code)> then) {
    stream_.expires_after(secondsOf(server_->limits.writeSeconds));
    // Bound before the call, because the handler's capture moves `response` away and the order in
    // which arguments are evaluated isn't fixed. The capture keeps both the message and its text
    // alive until the write is done.
    Response& written = *response;
    http::async_write(stream_, written,
                      [response = std::move(response), kept = std::move(kept), then = std::move(then)](
                          beast::error_code error, std::size_t) { then(error); });
}

}  // namespace beamheading
