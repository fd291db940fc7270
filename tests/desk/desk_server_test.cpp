// The desk's server on a free loopback port, spoken to as a browser and as
// an attacker would: the page and its token, the state, the events; a
// change without the token, with a wrong one, from a foreign Host or
// Origin, by GET (nothing moves); 40 silent clients while /state still
// answers; a 10 MB body refused at once; a client that can't keep up
// dropped; the changes a second bounded.

#include "desk/desk_server.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loopback_sockets.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace asio = boost::asio;

const std::string TOKEN = "0123456789abcdef0123456789abcdef";

// A connection of the test's: one request out, what comes back.
class Client {
public:
    explicit Client(int port) : socket_(testing::connectToLoopback(port)) {}
    ~Client() { testing::closeSocket(socket_); }
    void send(const std::string& bytes) { testing::sendBytes(socket_, bytes); }
    // What has come within `seconds`, until the peer closes or `until` is among it.
    std::string receive(double seconds = 5, const std::string& until = "") {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && (until.empty() || got.find(until) == std::string::npos)) {
            if (!testing::waitReadable(socket_, 20)) continue;
            char block[4096];
            const long n = testing::receiveBytes(socket_, block, sizeof block);
            if (n <= 0) break;
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    testing::Socket socket_;
};

class DeskServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeskRequests asks;
        asks.page = [](bool loopback) { return std::string(loopback ? "page with token" : "page"); };
        asks.script = [] { return std::string("script"); };
        asks.map = [] { return std::string("<svg/>"); };
        asks.state = [] { return std::string("{\"spots\":[]}"); };
        asks.lookup = [](std::string_view query) { return "{\"name\":\"" + std::string(query) + "\"}"; };
        asks.turn = [this](const nlohmann::json& body) {
            std::lock_guard<std::mutex> hold(lock);
            turns.push_back(body.dump());
            return std::string();
        };
        asks.tune = [](const nlohmann::json&) { return std::string(); };
        asks.stop = [this] {
            ++stops;
            return std::string();
        };
        DeskLimits limits;
        limits.queuedEvents = 8;
        limits.requestSeconds = 2;
        server.emplace(loop, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0), TOKEN, asks, limits);
        port = server->port();
        thread = std::thread([this] { loop.run(); });
    }
    void TearDown() override {
        asio::post(loop, [this] { server->close(); });
        work.reset();
        loop.stop();
        thread.join();
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port); }
    // What the server says of itself, asked on its own loop.
    template <typename Ask>
    auto onLoop(Ask ask) {
        std::promise<decltype(ask())> answer;
        asio::post(loop, [&] { answer.set_value(ask()); });
        return answer.get_future().get();
    }
    // One request, the connection closed after its answer.
    std::string ask(std::string request) {
        if (request.find("Connection:") == std::string::npos) {
            request.insert(request.find("\r\n") + 2, "Connection: close\r\n");
        }
        Client client(port);
        client.send(request);
        return client.receive();
    }
    std::string post(const std::string& path, const std::string& headers, const std::string& body = "{}") {
        return ask("POST " + path + " HTTP/1.1\r\n" + headers + "Content-Type: application/json\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    std::size_t turnCount() {
        std::lock_guard<std::mutex> hold(lock);
        return turns.size();
    }

    asio::io_context loop;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(loop);
    std::optional<DeskServer> server;
    std::thread thread;
    int port = 0;
    std::mutex lock;
    std::vector<std::string> turns;
    std::atomic<int> stops = 0;
};

TEST_F(DeskServerTest, ThePageTheMapTheStateAndNothingElse) {
    const std::string page = ask("GET / HTTP/1.1\r\nHost: " + host() + "\r\nConnection: close\r\n\r\n");
    EXPECT_THAT(page, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(page, HasSubstr("Content-Security-Policy: default-src 'self'"));
    EXPECT_THAT(page, HasSubstr("\r\n\r\npage with token")) << "a client on this machine";
    EXPECT_THAT(ask("GET /map.svg HTTP/1.1\r\nHost: localhost:" + std::to_string(port) + "\r\n\r\n"),
                HasSubstr("image/svg+xml"));
    EXPECT_THAT(ask("GET /state HTTP/1.1\r\nHost: " + host() + "\r\n\r\n"), HasSubstr("{\"spots\":[]}"));
    EXPECT_THAT(ask("GET /lookup?q=JA1%41BC HTTP/1.1\r\nHost: " + host() + "\r\n\r\n"), HasSubstr("JA1ABC"));
    for (const char* nothing : {"/../../etc/passwd", "/desk.js/../location.dat", "/station.dat"}) {
        EXPECT_THAT(ask(std::string("GET ") + nothing + " HTTP/1.1\r\nHost: " + host() + "\r\n\r\n"),
                    StartsWith("HTTP/1.1 404"))
            << nothing;
    }
}

TEST_F(DeskServerTest, NothingMovesWithoutTheTokenOrFromAnotherSite) {
    const std::string token = "X-Desk-Token: " + TOKEN + "\r\n";
    const std::string mine = "Host: " + host() + "\r\n";
    const std::string body = "{\"heading\": 123.4}";
    EXPECT_THAT(post("/turn", mine, body), StartsWith("HTTP/1.1 401"));
    EXPECT_THAT(post("/turn", mine + "X-Desk-Token: " + std::string(32, '0') + "\r\n", body),
                StartsWith("HTTP/1.1 403"));
    EXPECT_THAT(post("/turn", "Host: evil.example:" + std::to_string(port) + "\r\n" + token, body),
                StartsWith("HTTP/1.1 421"))
        << "a page of another site that rebound its name";
    EXPECT_THAT(post("/turn", mine + token + "Origin: http://evil.example\r\n", body), StartsWith("HTTP/1.1 403"));
    EXPECT_THAT(ask("GET /turn?heading=90 HTTP/1.1\r\n" + mine + token + "\r\n"), StartsWith("HTTP/1.1 405"));
    EXPECT_THAT(post("/turn", mine + token, "not json"), StartsWith("HTTP/1.1 400"));
    EXPECT_EQ(turnCount(), 0u) << "nothing moved";
    const std::string taken = post("/turn", mine + token + "Origin: http://" + host() + "\r\n", body);
    EXPECT_THAT(taken, StartsWith("HTTP/1.1 202"));
    EXPECT_THAT(taken, ::testing::Not(HasSubstr("Access-Control-Allow-Origin")));
    ASSERT_EQ(turnCount(), 1u);
    EXPECT_EQ(turns[0], "{\"heading\":123.4}");
    // A few changes a second, however many ask.
    int refused = 0;
    for (int i = 0; i < 10; ++i) refused += post("/stop", mine + token).starts_with("HTTP/1.1 429");
    EXPECT_GE(refused, 5);
    EXPECT_LE(stops.load(), 4);
}

TEST_F(DeskServerTest, BoundedRequestsAndClients) {
    // 40 clients that connect and say nothing: /state still answers.
    std::vector<std::unique_ptr<Client>> silent;
    for (int i = 0; i < 40; ++i) silent.push_back(std::make_unique<Client>(port));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_THAT(ask("GET /state HTTP/1.1\r\nHost: " + host() + "\r\n\r\n"), StartsWith("HTTP/1.1 200"));
    // Well within the silent clients' 2 s: they hold nothing up. The server's
    // loop is the real one, so the wall clock shows it; a loaded machine
    // answers in milliseconds all the same.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    // A silent client is let go once its time is up.
    EXPECT_EQ(silent.front()->receive(4), "");
    // A body of 10 MB: refused as soon as its length is read.
    Client big(port);
    big.send("POST /turn HTTP/1.1\r\nHost: " + host() + "\r\nX-Desk-Token: " + TOKEN +
             "\r\nContent-Length: 10485760\r\n\r\n{");
    EXPECT_THAT(big.receive(2), StartsWith("HTTP/1.1 413"));
    EXPECT_EQ(turnCount(), 0u);
}

TEST_F(DeskServerTest, EventsStartWithTheStateAndAClientThatCantKeepUpIsDropped) {
    Client reader(port);
    reader.send("GET /events HTTP/1.1\r\nHost: " + host() + "\r\n\r\n");
    const std::string start = reader.receive(3, "\n\n");
    EXPECT_THAT(start, HasSubstr("Content-Type: text/event-stream"));
    EXPECT_THAT(start, HasSubstr("data: {\"type\":\"state\",\"state\":{\"spots\":[]}}\n\n"));
    asio::post(loop, [this] { server->broadcast("{\"type\":\"minute\"}"); });
    EXPECT_THAT(reader.receive(3, "minute"), HasSubstr("data: {\"type\":\"minute\"}\n\n"));
    // A client that never reads: its queue fills, and it is dropped.
    Client stalled(port);
    stalled.send("GET /events HTTP/1.1\r\nHost: " + host() + "\r\n\r\n");
    ASSERT_THAT(stalled.receive(3, "\n\n"), HasSubstr("\"state\""));  // it listens; from here on it reads nothing
    const std::string big(256 * 1024, 'x');
    for (int i = 0; i < 100; ++i) asio::post(loop, [&] { server->broadcast("{\"pad\":\"" + big + "\"}"); });
    std::size_t clients = 2;
    for (int i = 0; i < 1000 && clients > 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        clients = onLoop([&] { return server->clients(); });
    }
    EXPECT_LE(clients, 1u) << "the stalled client let go (and the reader, as far behind)";
}

}  // namespace
}  // namespace beamheading
