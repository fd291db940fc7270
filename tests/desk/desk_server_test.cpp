// The desk's server on a free loopback port, spoken to as a browser and as
// an attacker would: the page and its token, the state, the events; a
// change without the token, with a wrong one, from a foreign Host or
// Origin, by GET (nothing moves); every bound at its edge (the token's
// length, an Origin that is a prefix of the desk's own, a body of 16 KiB
// and one byte more, the clients at once, a silent client, the changes a
// second on a stand-in clock); a client that can't keep up dropped; a
// handler that fails answered 500, and the server going on.

#include "desk/desk_server.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loopback_sockets.h"
#include "stand_in_clock.h"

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
        closed_ = false;
        while (std::chrono::steady_clock::now() < end && (until.empty() || got.find(until) == std::string::npos)) {
            if (!testing::waitReadable(socket_, 20)) continue;
            char block[4096];
            const long n = testing::receiveBytes(socket_, block, sizeof block);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }
    // Whether the server closes the connection within `seconds`.
    bool closedWithin(double seconds) {
        receive(seconds);
        return closed_;
    }

private:
    testing::Socket socket_;
    bool closed_ = false;
};

class DeskServerTest : public ::testing::Test {
protected:
    // The server with these bounds, on its loop's own thread.
    void start(DeskLimits limits = {}) {
        DeskRequests asks;
        asks.page = [](bool loopback) { return std::string(loopback ? "page with token" : "page"); };
        asks.script = [] { return std::string("script"); };
        asks.style = [] { return std::string("style"); };
        asks.map = [](bool largeNames) {
            return std::make_shared<const std::string>(largeNames ? "<svg names=\"large\"/>" : "<svg/>");
        };
        asks.state = [] { return std::make_shared<const std::string>("{\"spots\":[]}"); };
        asks.lookup = [](std::string_view query) {
            if (query == "fail") throw std::runtime_error("a fault in the handler");
            return "{\"name\":\"" + std::string(query) + "\"}";
        };
        asks.turn = [this](const nlohmann::json& body, DeskRequests::Done done) {
            {
                std::lock_guard<std::mutex> hold(lock);
                turns.push_back(body.dump());
            }
            done("");
        };
        // A tune is answered later, as a daemon's reply would be: when the test says.
        asks.tune = [this](const nlohmann::json&, DeskRequests::Done done) { heldTune = std::move(done); };
        asks.stop = [this](DeskRequests::Done done) {
            ++stops;
            done("");
        };
        asks.note = [this](const std::string& message) {
            std::lock_guard<std::mutex> hold(lock);
            notes.push_back(message);
        };
        server.emplace(loop, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0), TOKEN, asks, limits,
                       clock);
        port = server->port();
        thread = std::thread([this] { loop.run(); });
    }
    void TearDown() override {
        if (!thread.joinable()) return;
        asio::post(loop, [this] { server->close(); });
        work.reset();
        loop.stop();
        thread.join();
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port); }
    // One request, the connection closed after its answer.
    std::string ask(std::string request) {
        if (request.find("Connection:") == std::string::npos) {
            request.insert(request.find("\r\n") + 2, "Connection: close\r\n");
        }
        Client client(port);
        client.send(request);
        return client.receive();
    }
    std::string get(const std::string& path, const std::string& headers = "") {
        return ask("GET " + path + " HTTP/1.1\r\nHost: " + host() + "\r\n" + headers + "\r\n");
    }
    std::string post(const std::string& path, const std::string& headers, const std::string& body = "{}") {
        return ask("POST " + path + " HTTP/1.1\r\n" + headers + "Content-Type: application/json\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    std::string mine() const { return "Host: " + host() + "\r\n"; }
    static std::string withToken(const std::string& token = TOKEN) { return "X-Desk-Token: " + token + "\r\n"; }
    std::size_t turnCount() {
        std::lock_guard<std::mutex> hold(lock);
        return turns.size();
    }
    // What the server says of itself, asked on its own loop.
    template <typename Ask>
    auto onLoop(Ask ask) {
        std::promise<decltype(ask())> answer;
        asio::post(loop, [&] { answer.set_value(ask()); });
        return answer.get_future().get();
    }
    std::size_t clients() {
        return onLoop([&] { return server->clients(); });
    }
    // The desk's clock moved on, on its loop.
    void tick(double seconds) {
        onLoop([&] {
            clock.sleep(seconds);
            return 0;
        });
    }

    asio::io_context loop;
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(loop);
    testing::StandInClock clock;
    std::optional<DeskServer> server;
    std::thread thread;
    int port = 0;
    std::mutex lock;
    std::vector<std::string> turns, notes;
    DeskRequests::Done heldTune;  // touched on the loop only
    std::atomic<int> stops = 0;
};

TEST_F(DeskServerTest, ThePageTheMapTheStateAndNothingElse) {
    start();
    const std::string page = get("/");
    EXPECT_THAT(page, StartsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_THAT(page, HasSubstr("Content-Security-Policy: default-src 'self'"));
    EXPECT_THAT(page, HasSubstr("\r\n\r\npage with token")) << "a client on this machine";
    EXPECT_THAT(ask("GET /map.svg HTTP/1.1\r\nHost: localhost:" + std::to_string(port) + "\r\n\r\n"),
                HasSubstr("image/svg+xml"));
    EXPECT_THAT(get("/state"), HasSubstr("{\"spots\":[]}"));
    EXPECT_THAT(get("/lookup?q=JA1%41BC"), HasSubstr("JA1ABC"));
    EXPECT_THAT(get("/desk.css"), HasSubstr("text/css; charset=utf-8\r\n"));
    EXPECT_THAT(get("/map.svg?names=large&at=12:34"), HasSubstr("<svg names=\"large\"/>"));
    EXPECT_THAT(get("/map.svg?at=12:34"), HasSubstr("\r\n\r\n<svg/>"));
    EXPECT_THAT(get("/desk.js"), HasSubstr("text/javascript; charset=utf-8\r\n"));
    for (const char* nothing : {"/../../etc/passwd", "/desk.js/../location.dat", "/station.dat"}) {
        EXPECT_THAT(get(nothing), StartsWith("HTTP/1.1 404")) << nothing;
    }
}

TEST_F(DeskServerTest, NothingMovesWithoutTheTokenOrFromAnotherSite) {
    start();
    const std::string body = "{\"heading\": 123.4}";
    EXPECT_THAT(post("/turn", mine(), body), StartsWith("HTTP/1.1 401"));
    EXPECT_THAT(post("/turn", "Host: evil.example:" + std::to_string(port) + "\r\n" + withToken(), body),
                StartsWith("HTTP/1.1 421"))
        << "a page of another site that rebound its name";
    EXPECT_THAT(post("/turn", mine() + withToken() + "Origin: http://evil.example\r\n", body),
                StartsWith("HTTP/1.1 403"));
    EXPECT_THAT(ask("GET /turn?heading=90 HTTP/1.1\r\n" + mine() + withToken() + "\r\n"), StartsWith("HTTP/1.1 405"));
    EXPECT_THAT(post("/turn", mine() + withToken(), "not json"), StartsWith("HTTP/1.1 400"));
    EXPECT_EQ(turnCount(), 0u) << "nothing moved";
    const std::string taken = post("/turn", mine() + withToken() + "Origin: http://" + host() + "\r\n", body);
    EXPECT_THAT(taken, StartsWith("HTTP/1.1 202"));
    EXPECT_THAT(taken, ::testing::Not(HasSubstr("Access-Control-Allow-Origin")));
    ASSERT_EQ(turnCount(), 1u);
    EXPECT_EQ(turns[0], "{\"heading\":123.4}");
}

// Each bound at its edge: what is one past it is refused, what is at it taken.
TEST_F(DeskServerTest, EachBoundAtItsEdge) {
    start();
    const std::string origin = "http://" + host();
    const std::string pad = "{\"heading\":1,\"pad\":\"";
    const struct {
        const char* what;
        std::string headers, body;
        const char* status;
    } cases[] = {
        {"an empty token", mine() + "X-Desk-Token: \r\n", "{}", "403"},
        {"a token of 31 characters", mine() + withToken(TOKEN.substr(0, 31)), "{}", "403"},
        {"a token of 33 characters", mine() + withToken(TOKEN + "0"), "{}", "403"},
        {"an Origin that is a prefix of the desk's", mine() + withToken() + "Origin: " + origin.substr(0, 20) + "\r\n",
         "{}", "403"},
        {"an Origin the desk's is a prefix of", mine() + withToken() + "Origin: " + origin + "0\r\n", "{}", "403"},
        {"two Hosts", mine() + mine() + withToken(), "{}", "400"},
        {"two Hosts, the second foreign", mine() + "Host: evil.example\r\n" + withToken(), "{}", "400"},
        {"two Origins", mine() + withToken() + "Origin: " + origin + "\r\nOrigin: " + origin + "\r\n", "{}", "400"},
        {"no Host", withToken(), "{}", "400"},
        {"a body of 16 KiB", mine() + withToken(), pad + std::string(16 * 1024 - pad.size() - 2, 'x') + "\"}", "202"},
        {"a body of 16 KiB and a byte", mine() + withToken(),
         pad + std::string(16 * 1024 - pad.size() - 1, 'x') + "\"}", "413"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(post("/turn", c.headers, c.body), StartsWith(std::string("HTTP/1.1 ") + c.status)) << c.what;
        tick(1);  // each case in a second of its own
    }
    EXPECT_EQ(turnCount(), 1u) << "only the body at the bound turned";
    // A body of 10 MB: refused as soon as its length is read, not once it came.
    Client big(port);
    big.send("POST /turn HTTP/1.1\r\n" + mine() + withToken() + "Content-Length: 10485760\r\n\r\n{");
    EXPECT_THAT(big.receive(2), StartsWith("HTTP/1.1 413"));
}

// A hundred and forty clients of the events without the token hold no
// place: a client with it still gets in.
TEST_F(DeskServerTest, EventClientsWithoutTheTokenKeepNoOneOut) {
    start();
    std::vector<std::unique_ptr<Client>> strangers;
    for (int i = 0; i < 140; ++i) {
        strangers.push_back(std::make_unique<Client>(port));
        strangers.back()->send("GET /events HTTP/1.1\r\n" + mine() + "\r\n");
    }
    Client operatorsPage(port);
    operatorsPage.send("GET /events?token=" + TOKEN + " HTTP/1.1\r\n" + mine() + "\r\n");
    EXPECT_THAT(operatorsPage.receive(5, "\n\n"), HasSubstr("data: {\"type\":\"state\""));
    for (const auto& stranger : strangers) EXPECT_THAT(stranger->receive(5), StartsWith("HTTP/1.1 401"));
}

// Four changes a second, counted on the desk's clock: a fifth in the same
// second refused, one a second on taken again.
TEST_F(DeskServerTest, FourChangesASecond) {
    start();
    for (int i = 0; i < 4; ++i) EXPECT_THAT(post("/stop", mine() + withToken()), StartsWith("HTTP/1.1 202")) << i;
    EXPECT_THAT(post("/stop", mine() + withToken()), StartsWith("HTTP/1.1 429"));
    tick(0.5);
    EXPECT_THAT(post("/turn", mine() + withToken()), StartsWith("HTTP/1.1 429")) << "still within the second";
    tick(0.5);
    EXPECT_THAT(post("/stop", mine() + withToken()), StartsWith("HTTP/1.1 202"));
    EXPECT_EQ(stops.load(), 5);
}

// A change answered once the desk has done with it: the client waits, the
// loop does not.
TEST_F(DeskServerTest, AChangeIsAnsweredWhenItIsDoneAndTheLoopGoesOn) {
    start();
    Client tuning(port);
    const std::string body = "{\"khz\":14025}";
    tuning.send("POST /tune HTTP/1.1\r\n" + mine() + withToken() + "Content-Length: " + std::to_string(body.size()) +
                "\r\n\r\n" + body);
    EXPECT_EQ(tuning.receive(0.3), "") << "not yet answered";
    EXPECT_THAT(get("/state"), StartsWith("HTTP/1.1 200")) << "others are served meanwhile";
    onLoop([&] {
        heldTune("the radio transmits");
        return 0;
    });
    EXPECT_THAT(tuning.receive(5, "transmits"), StartsWith("HTTP/1.1 400"));
}

// A fault in one request's handling is its answer, and the server goes on.
TEST_F(DeskServerTest, AFailingHandlerIsA500AndTheServerGoesOn) {
    start();
    EXPECT_THAT(get("/lookup?q=fail"), StartsWith("HTTP/1.1 500"));
    EXPECT_THAT(get("/lookup?q=JA1ABC"), StartsWith("HTTP/1.1 200"));
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_THAT(notes, ::testing::ElementsAre(HasSubstr("a fault in the handler")));
}

// A connection that sends nothing, or only part of a request, is closed
// within the request's bound; one idle between keep-alive requests too.
TEST_F(DeskServerTest, SilentAndIdleClientsAreClosedWithinTheirBound) {
    DeskLimits limits;
    limits.requestSeconds = 0.3;
    start(limits);
    Client silent(port), partial(port), idle(port);
    partial.send("GET /state HTTP/1.1\r\nHost: ");
    idle.send("GET /state HTTP/1.1\r\n" + mine() + "\r\n");
    EXPECT_THAT(idle.receive(5, "spots"), StartsWith("HTTP/1.1 200"));
    EXPECT_TRUE(silent.closedWithin(5));
    EXPECT_TRUE(partial.closedWithin(5));
    EXPECT_TRUE(idle.closedWithin(5));
}

// At the bound of clients, the oldest that never showed the token makes
// room; a bound full of clients with the token keeps them.
TEST_F(DeskServerTest, AtTheBoundTheOldestWithoutTheTokenMakesRoom) {
    DeskLimits limits;
    limits.clients = 8;
    limits.requestSeconds = 60;  // no client goes by its time here
    start(limits);
    std::vector<std::unique_ptr<Client>> silent;
    for (int i = 0; i < 8; ++i) silent.push_back(std::make_unique<Client>(port));
    while (clients() < 8) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_THAT(get("/state"), StartsWith("HTTP/1.1 200")) << "one more gets in";
    EXPECT_TRUE(silent[0]->closedWithin(5)) << "the oldest made room";
    EXPECT_FALSE(silent[1]->closedWithin(0.2));
    // The stream without the token is refused, so it holds no place.
    EXPECT_THAT(get("/events"), StartsWith("HTTP/1.1 401"));
    EXPECT_THAT(get("/events?token=" + std::string(32, '0')), StartsWith("HTTP/1.1 403"));
    // Eight streams with the token: a ninth client finds no room.
    std::vector<std::unique_ptr<Client>> readers;
    for (int i = 0; i < 8; ++i) {
        readers.push_back(std::make_unique<Client>(port));
        readers.back()->send("GET /events?token=" + TOKEN + " HTTP/1.1\r\n" + mine() + "\r\n");
        ASSERT_THAT(readers.back()->receive(5, "\n\n"), HasSubstr("text/event-stream")) << i;
    }
    Client refused(port);
    refused.send("GET /state HTTP/1.1\r\n" + mine() + "\r\n");
    EXPECT_TRUE(refused.closedWithin(2)) << "closed at once, not left waiting";
    for (const auto& reader : readers) EXPECT_FALSE(reader->closedWithin(0.01));
}

TEST_F(DeskServerTest, EventsStartWithTheStateAndAClientThatCantKeepUpIsDropped) {
    DeskLimits limits;
    limits.queuedEvents = 8;
    limits.writeSeconds = 60;  // dropped for its queue, not its time
    start(limits);
    const std::string events = "GET /events?token=" + TOKEN + " HTTP/1.1\r\n" + mine() + "\r\n";
    Client reader(port);
    reader.send(events);
    const std::string head = reader.receive(3, "\n\n");
    EXPECT_THAT(head, HasSubstr("Content-Type: text/event-stream"));
    EXPECT_THAT(head, HasSubstr("data: {\"type\":\"state\",\"state\":{\"spots\":[]}}\n\n"));
    asio::post(loop, [this] { server->broadcast("{\"type\":\"minute\"}"); });
    EXPECT_THAT(reader.receive(3, "minute"), HasSubstr("data: {\"type\":\"minute\"}\n\n"));
    // A client that never reads: its queue fills, and it is dropped; the
    // reader, which keeps up, stays.
    Client stalled(port);
    stalled.send(events);
    ASSERT_THAT(stalled.receive(3, "\n\n"), HasSubstr("\"state\""));  // it listens; from here on it reads nothing
    std::atomic<bool> reading = true;
    std::atomic<std::size_t> read = 0;
    std::thread drain([&] {
        while (reading) read += reader.receive(0.001).size();
    });
    // One event at a time, each read by the reader before the next.
    const std::string big(256 * 1024, 'x');
    for (std::size_t i = 1; i <= 100; ++i) {
        onLoop([&] {
            server->broadcast("{\"pad\":\"" + big + "\"}");
            return 0;
        });
        for (int wait = 0; wait < 5000 && read < i * big.size(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const std::size_t left = clients();
    reading = false;
    drain.join();
    EXPECT_EQ(left, 1u) << "the stalled client let go, the reader kept";
}

}  // namespace
}  // namespace beamheading
