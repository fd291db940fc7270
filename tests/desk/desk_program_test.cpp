// The desk as an operator starts it: its address said, its token in the page
// for a browser on this machine, a turn sent, and Ctrl-C stopping the turn
// in progress before the program ends by the signal.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loopback_sockets.h"
#include "run_in_folder.h"
#include "scratch_folder.h"
#include "stand_in_node.h"
#include "stand_in_rotator.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using testing::ScratchFolder;

std::string ask(int port, const std::string& request) {
    const testing::Socket socket = testing::connectToLoopback(port);
    if (socket == testing::NO_SOCKET) return "";
    testing::sendBytes(socket, request);
    std::string got;
    for (int i = 0; i < 250; ++i) {
        if (!testing::waitReadable(socket, 20)) continue;
        char block[4096];
        const long n = testing::receiveBytes(socket, block, sizeof block);
        if (n <= 0) break;
        got.append(block, static_cast<std::size_t>(n));
    }
    testing::closeSocket(socket);
    return got;
}

// The desk started in the folder with `options`, listening on `port`; what
// it says goes to out.txt and err.txt there.
pid_t startDesk(const ScratchFolder& folder, int port, const std::string& options, const std::string& spots = "-") {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        const std::string command = "exec \"" + std::string(BEAMHEADING_BINARY) + "\" desk " + spots +
                                    " --listen=127.0.0.1:" + std::to_string(port) + " " + options +
                                    " < /dev/null > out.txt 2> err.txt";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

std::string get(int port, const std::string& path) {
    return ask(
        port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n\r\n");
}

// Sends the desk `signal` and sees it end by it.
void expectEndedBy(pid_t desk, int signal, const ScratchFolder& folder) {
    kill(desk, signal);
    int status = 0;
    waitpid(desk, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status << folder.read("err.txt");
}

// The same, tried while the desk starts (up to 30 s: a sanitizer's build on
// a loaded machine starts slowly).
std::string getOnceUp(int port, const std::string& path) {
    std::string answer;
    for (int i = 0; i < 600 && answer.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        answer = get(port, path);
    }
    return answer;
}

TEST(DeskProgram, SaysWhereItIsTurnsAndStopsTheTurnOnCtrlC) {
    std::mutex lock;
    std::vector<std::string> commands;
    testing::StandInRotator rotator([&](const std::string& command) -> std::optional<std::string> {
        std::lock_guard<std::mutex> hold(lock);
        commands.push_back(command);
        if (command == "\\dump_caps") return "Min Azimuth:\t0.0\nMax Azimuth:\t360.0\nRPRT 0\n";
        if (command == "p") return "10.0\n0.0\n";  // it never gets there
        return "RPRT 0\n";
    });
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    const int port = testing::freeLoopbackPort();
    const pid_t child = startDesk(folder, port, "--rotator=" + rotator.address() + " --rig=127.0.0.1:1");
    const std::string page = getOnceUp(port, "/");
    EXPECT_EQ(folder.read("out.txt"), "The desk is at http://127.0.0.1:" + std::to_string(port) + "/\n");
    const std::size_t meta = page.find("<meta name=\"desk-token\" content=\"");
    ASSERT_NE(meta, std::string::npos) << page.substr(0, 300) << folder.read("err.txt");
    const std::string token = page.substr(meta + 33, 32);
    const std::string body = "{\"heading\": 123.4}";
    const std::string taken =
        ask(port, "POST /turn HTTP/1.1\r\nHost: localhost:" + std::to_string(port) + "\r\nX-Desk-Token: " + token +
                      "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    EXPECT_THAT(taken, ::testing::StartsWith("HTTP/1.1 202")) << taken;
    const std::string state = get(port, "/state");
    EXPECT_THAT(state, HasSubstr("\"radio\":{\"address\":\"127.0.0.1:1\",\"online\":false")) << "shown, not an end";
    kill(child, SIGINT);
    int status = 0;
    for (int i = 0; i < 1000 && waitpid(child, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status << folder.read("err.txt");
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_THAT(commands, ::testing::Contains("P 123.4 0"));
    EXPECT_THAT(commands, ::testing::Contains("S")) << "the turn in progress stopped";
    EXPECT_THAT(folder.read("out.txt"), HasSubstr("Stopped by a signal: the turn to 123.4 degrees was stopped."));
    EXPECT_NE(ask(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").find("HTTP"), 0u) << "the socket closed";
}

// --token-file keeps the token from one start to the next.
TEST(DeskProgram, TheTokenFileKeepsTheToken) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    const std::string port = std::to_string(testing::freeLoopbackPort());
    const std::string run = "timeout 20 \"$BEAMHEADING\" desk - --for=1 --listen=127.0.0.1:" + port +
                            " --token-file=desk.token --rotator=127.0.0.1:1 --rig=127.0.0.1:1 < /dev/null";
    ASSERT_EQ(testing::runInFolder(folder, run + " > out.txt 2> err.txt"), 0) << folder.read("err.txt");
    const std::string token = folder.read("desk.token");
    ASSERT_EQ(token.size(), 33u) << token;
    ASSERT_EQ(testing::runInFolder(folder, run + " > out.txt 2> err.txt"), 0) << folder.read("err.txt");
    EXPECT_EQ(folder.read("desk.token"), token);
    folder.write("desk.token", "not a token\n");
    EXPECT_EQ(testing::runInFolder(folder, run + " > out.txt 2> err.txt"), 1);
    EXPECT_THAT(folder.read("err.txt"), HasSubstr("desk.token (--token-file) holds no desk token"));
}

// A daemon missing is shown offline, never an end of the desk; once one
// answers on its port, the next try (10 s on) shows it online.
TEST(DeskProgram, ADaemonMissingIsShownOfflineAndTriedAgain) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    const int port = testing::freeLoopbackPort();
    const int rotatorPort = testing::freeLoopbackPort();
    const pid_t child =
        startDesk(folder, port, "--rotator=127.0.0.1:" + std::to_string(rotatorPort) + " --rig=127.0.0.1:1");
    const auto state = [&] { return get(port, "/state"); };
    std::string offline = getOnceUp(port, "/state");
    for (int i = 0; i < 300 && offline.find("start one: rigctld") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the first reading, on a slow start
        offline = get(port, "/state");
    }
    EXPECT_THAT(offline, HasSubstr("\"online\":false")) << "offline, and the desk goes on";
    EXPECT_THAT(offline, HasSubstr("(Connection refused); start one: rigctld")) << "why, on one line";
    // The daemon comes, on the port the desk tries.
    testing::StandInRotator rotator(
        [](const std::string& command) -> std::optional<std::string> {
            if (command == "p") return std::string("42.0\n0.0\n");
            return std::string("RPRT 0\n");
        },
        rotatorPort);
    bool online = false;
    for (int i = 0; i < 300 && !online; ++i) {  // the desk's next try is 10 s on its own clock
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        online = state().find("\"heading\":42.0") != std::string::npos;
    }
    EXPECT_TRUE(online) << state();
    expectEndedBy(child, SIGTERM, folder);
}

// --radius draws the desk's map out to that distance, as map's does.
TEST(DeskProgram, TheMapOutToTheRadiusAsked) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    const int port = testing::freeLoopbackPort();
    const pid_t child = startDesk(folder, port, "--radius=2500km --rotator=127.0.0.1:1 --rig=127.0.0.1:1");
    const std::string map = getOnceUp(port, "/map.svg");
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_THAT(map, HasSubstr("grid EN50aa, out to 2,500 km; grey line at ")) << folder.read("err.txt");
    EXPECT_THAT(map, HasSubstr("the rim is 2,500 km away"));
}

// A host name or a port alone to listen on is a fault of the command line,
// as any is.
TEST(DeskProgram, AListeningNameOrABarePortIsAUsageFault) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    for (const auto& [listen, said] : {std::pair{"localhost:8073", "--listen takes an address, not a name: localhost"},
                                       std::pair{"8073", "--listen takes ADDRESS:PORT, not a port alone: 8073"},
                                       std::pair{":8073", "the desk's address :8073 names no host"}}) {
        EXPECT_EQ(testing::runInFolder(folder, std::string("\"$BEAMHEADING\" desk - --listen=") + listen +
                                                   " < /dev/null > out.txt 2> err.txt"),
                  2)
            << listen;
        EXPECT_THAT(folder.read("err.txt"), HasSubstr(said));
        EXPECT_THAT(folder.read("err.txt"), HasSubstr("Try 'beamheading --help'"));
    }
}

// The page is told where its spots stand: standard input read, then ended;
// a node connected, its connection lost (said at once, with the next try),
// and connected again.
TEST(DeskProgram, TheSpotsSourceAsItGoesAndComes) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    const auto stateUntil = [](int port, const std::string& wanted) {
        std::string state;
        for (int i = 0; i < 600 && state.find(wanted) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            state = get(port, "/state");
        }
        return state;
    };
    {
        const int port = testing::freeLoopbackPort();
        const pid_t desk = startDesk(folder, port, "--rotator=127.0.0.1:1 --rig=127.0.0.1:1");
        EXPECT_THAT(stateUntil(port, "\"state\":\"ended\""), HasSubstr("\"address\":\"standard input\""))
            << folder.read("err.txt");
        expectEndedBy(desk, SIGTERM, folder);
    }
    std::atomic<bool> comeBack = false;
    testing::StandInNode node([&](testing::Socket connection, int number) {
        // The second time, the node answers once the test has seen it gone.
        while (number > 0 && !comeBack) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        testing::StandInNode::send(connection, "Please enter your call: ");
        testing::StandInNode::receiveUntil(connection, "\r\n");
        testing::StandInNode::send(connection,
                                   "DX de K1TTT:     14025.0  JA1ABC       CW                             1230Z\r\n");
        if (number > 0) testing::StandInNode::receiveUntil(connection, "never", 30);
    });
    const int port = testing::freeLoopbackPort();
    const pid_t desk = startDesk(folder, port, "--rotator=127.0.0.1:1 --rig=127.0.0.1:1", node.address());
    const std::string lost = stateUntil(port, "\"state\":\"reconnecting\"");
    EXPECT_THAT(lost, HasSubstr("\"why\":\"the node at " + node.address() + " closed the connection\""))
        << folder.read("err.txt");
    EXPECT_THAT(lost, HasSubstr("\"retry_seconds\":1.0"));
    comeBack = true;
    const std::string back = stateUntil(port, "\"state\":\"connected\"");
    EXPECT_THAT(back, HasSubstr("\"address\":\"" + node.address() + "\""));
    EXPECT_THAT(back, HasSubstr("\"last_line\":\""));
    expectEndedBy(desk, SIGTERM, folder);
}

// The box reads a word as every place-taking face does: a city of the table
// before a prefix, a prefix only when the country file lists it whole, the
// distances in the unit asked for.
TEST(DeskProgram, TheBoxTakesCitiesCallsAndPrefixesInTheUnitAsked) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    folder.write("Location.dat",
                 "\"Tokyo\",\"Japan\",35.6895,-139.6917\r\n\"Perth\",\"Australia\",-31.9522,-115.8614\r\n"
                 "\"Perth\",\"Scotland\",56.3950,3.4308\r\n");
    const int port = testing::freeLoopbackPort();
    const pid_t child = startDesk(folder, port, "--km --rotator=127.0.0.1:1 --rig=127.0.0.1:1");
    const std::string state = getOnceUp(port, "/state");
    const std::string tokyo = get(port, "/lookup?q=tokyo");
    const std::string perth = get(port, "/lookup?q=Perth");
    const std::string prefix = get(port, "/lookup?q=VK");
    const std::string call = get(port, "/lookup?q=VK6ABC");
    const std::string none = get(port, "/lookup?q=Cambridge");
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_THAT(state, HasSubstr("\"units\":\"km\"")) << folder.read("err.txt");
    EXPECT_THAT(tokyo, HasSubstr("\"title\":\"Tokyo, Japan\""));
    EXPECT_THAT(tokyo, HasSubstr("\"heading\":321.7"));
    EXPECT_THAT(tokyo, HasSubstr("\"distance_km\":10176.0"));
    EXPECT_THAT(tokyo, HasSubstr("\"distance_mi\":6323.0"));
    EXPECT_THAT(perth, HasSubstr("\"count\":2"));
    EXPECT_THAT(perth, HasSubstr("\"title\":\"Perth, Scotland\""));
    EXPECT_THAT(prefix, HasSubstr("\"title\":\"prefix VK: Australia\""));
    EXPECT_THAT(call, HasSubstr("\"title\":\"VK6ABC: Australia, Western Australia\""));  // its area
    EXPECT_THAT(none, HasSubstr("\"located\":false"));
    EXPECT_THAT(none, HasSubstr("no city of the table, nor a prefix"));
}

// A change from the client's side, with the token.
std::string post(int port, const std::string& path, const std::string& token, const std::string& body) {
    return ask(port, "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                         "\r\nX-Desk-Token: " + token + "\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body);
}

// The token from the page a browser on this machine is served.
std::string tokenOf(const std::string& page) {
    const std::size_t meta = page.find("<meta name=\"desk-token\" content=\"");
    return meta == std::string::npos ? "" : page.substr(meta + 33, 32);
}

// A daemon stand-in that keeps every command it hears.
struct Heard {
    std::mutex lock;
    std::vector<std::string> commands;
    testing::StandInRotator::Answer answering(std::function<std::optional<std::string>(const std::string&)> answer) {
        return [this, answer](const std::string& command) {
            {
                std::lock_guard<std::mutex> hold(lock);
                commands.push_back(command);
            }
            return answer(command);
        };
    }
    bool got(const std::string& command) {
        std::lock_guard<std::mutex> hold(lock);
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
    bool gotOneBeginning(const std::string& start) {
        std::lock_guard<std::mutex> hold(lock);
        return std::any_of(commands.begin(), commands.end(),
                           [&](const std::string& c) { return c.starts_with(start); });
    }
};

// With a turn in flight: fields of the wrong type, a mode with a command
// riding along, and a tune while the radio transmits are each a 400 naming
// what is wrong; the desk goes on serving, the turn goes on, and Ctrl-C
// stops it.
TEST(DeskProgram, HostileChangesLeaveItServingAndTheTurnGoingOn) {
    Heard rotator, rig;
    std::atomic<int> reads = 0;
    testing::StandInRotator rotatorDaemon(
        rotator.answering([&](const std::string& command) -> std::optional<std::string> {
            if (command == "\\dump_caps") return "Min Azimuth:\t0.0\nMax Azimuth:\t360.0\nRPRT 0\n";
            // A slow rotator: a degree further at each reading, never there.
            if (command == "p") return std::to_string(10 + reads++) + ".0\n0.0\n";
            return "RPRT 0\n";
        }));
    testing::StandInRotator rigDaemon(rig.answering([](const std::string& command) -> std::optional<std::string> {
        if (command == "t") return "1\n";  // the operator transmits
        if (command == "f") return "14025000\n";
        if (command == "m") return "CW\n500\n";
        return "RPRT 0\n";
    }));
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    const int port = testing::freeLoopbackPort();
    const pid_t child =
        startDesk(folder, port, "--rotator=" + rotatorDaemon.address() + " --rig=" + rigDaemon.address());
    const std::string token = tokenOf(getOnceUp(port, "/"));
    ASSERT_EQ(token.size(), 32u) << folder.read("err.txt");
    for (int i = 0; i < 300 && get(port, "/state").find("\"online\":true,\"target\"") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the rotator read once
    }
    ASSERT_THAT(post(port, "/turn", token, "{\"heading\": 123.4}"), ::testing::StartsWith("HTTP/1.1 202"));
    const struct {
        const char* path;
        std::string body;
        const char* said;
    } hostile[] = {
        {"/turn", "{\"call\":\"JA1ABC\",\"long_path\":\"yes\"}", "\"long_path\" is true or false"},
        {"/turn", "{\"call\":\"JA1ABC\",\"long_path\":1}", "\"long_path\" is true or false"},
        {"/turn", "{\"call\":\"JA1ABC\",\"long_path\":null}", "\"long_path\" is true or false"},
        {"/turn", "{\"call\":\"JA1ABC\",\"long_path\":[1]}", "\"long_path\" is true or false"},
        {"/turn", "{\"call\":7}", "\"call\" is a call sign as a text"},
        {"/turn", "{\"heading\":\"90\"}", "\"heading\" is a number of degrees"},
        {"/tune", "{\"khz\":\"14025\"}", "\"khz\" is a number of kHz"},
        {"/tune", "{\"khz\":14025,\"mode\":\"USB\\nT 1\"}", "\"mode\" is no mode Hamlib knows"},
        {"/tune", "{\"khz\":14025,\"mode\":[\"USB\"]}", "\"mode\" is a mode's name as a text"},
        {"/tune", "{\"khz\":14025,\"mode\":\"CW\"}", "the radio transmits"},
    };
    for (const auto& h : hostile) {
        const std::string answer = post(port, h.path, token, h.body);
        EXPECT_THAT(answer, ::testing::StartsWith("HTTP/1.1 400")) << h.body;
        EXPECT_THAT(answer, HasSubstr(h.said)) << h.body;
        std::this_thread::sleep_for(std::chrono::milliseconds(350));  // within the changes a second
    }
    EXPECT_THAT(get(port, "/state"), HasSubstr("\"turning\":true")) << "still serving, the turn going on";
    EXPECT_FALSE(rotator.got("S"));
    EXPECT_FALSE(rig.gotOneBeginning("F ")) << "nothing tuned while it transmits, nor by a mode's rider";
    EXPECT_FALSE(rig.gotOneBeginning("T"));
    expectEndedBy(child, SIGINT, folder);
    EXPECT_TRUE(rotator.got("S")) << "the turn stopped as the desk ended";
    EXPECT_THAT(folder.read("err.txt"), ::testing::Not(HasSubstr("internal error")));
}

// Daemons that take the connection and never answer: no wait for them is
// on the desk's loop, so every request is answered at once, and a Stop
// goes to a rotator whatever the radio is doing.
TEST(DeskProgram, DaemonsThatNeverAnswerHoldNothingUp) {
    Heard rotator;
    testing::StandInRotator silentRig([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    testing::StandInRotator answeringRotator(
        rotator.answering([](const std::string& command) -> std::optional<std::string> {
            if (command == "\\dump_caps") return "Min Azimuth:\t0.0\nMax Azimuth:\t360.0\nRPRT 0\n";
            if (command == "p") return "10.0\n0.0\n";
            return "RPRT 0\n";
        }));
    testing::StandInRotator silentRotator(
        [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    for (const std::string& rotatorAddress : {answeringRotator.address(), silentRotator.address()}) {
        SCOPED_TRACE(rotatorAddress);
        ScratchFolder folder;
        folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
        const int port = testing::freeLoopbackPort();
        const pid_t child = startDesk(folder, port, "--rotator=" + rotatorAddress + " --rig=" + silentRig.address());
        const std::string token = tokenOf(getOnceUp(port, "/"));
        ASSERT_EQ(token.size(), 32u) << folder.read("err.txt");
        // A daemon's reply may take 2 s; the desk's answers take none of it.
        double slowest = 0;
        for (int i = 0; i < 25; ++i) {
            const auto asked = std::chrono::steady_clock::now();
            EXPECT_THAT(get(port, "/state"), ::testing::StartsWith("HTTP/1.1 200"));
            slowest =
                std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Far below the 2 s, with room for a sanitizer's build on a loaded machine.
        EXPECT_LT(slowest, 0.5) << "a request waited on a daemon";
        if (rotatorAddress == answeringRotator.address()) {
            const auto asked = std::chrono::steady_clock::now();
            EXPECT_THAT(post(port, "/stop", token, "{}"), ::testing::StartsWith("HTTP/1.1 202"));
            EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500))
                << "the Stop waited on the radio";
            EXPECT_TRUE(rotator.got("S"));
        }
        expectEndedBy(child, SIGTERM, folder);
    }
}

// A QSO logged through the desk: the token required, every field checked
// and named, the record in the log, a duplicate said and not written until
// confirmed; a log that can't be written a 503 and the desk serving on.
TEST(DeskProgram, AQsoLoggedFromThePage) {
    ScratchFolder folder;
    folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    const int port = testing::freeLoopbackPort();
    const pid_t child = startDesk(folder, port, "--rotator=127.0.0.1:1 --rig=127.0.0.1:1 --log=qsos.adi");
    const std::string token = tokenOf(getOnceUp(port, "/"));
    const std::string state = get(port, "/state");
    const std::string noToken = post(port, "/log", "", R"({"call":"JA1ABC","khz":14025,"mode":"CW"})");
    std::vector<std::string> wrong;
    for (const char* body : {R"({"call":"JA1 ABC","khz":14025,"mode":"CW"})", R"({"call":"JA1ABC","khz":"x"})",
                             R"({"call":"JA1ABC","khz":14025,"mode":"ZZMODE"})", R"({"call":"JA1ABC","mode":"CW"})",
                             R"({"call":"JA1ABC","band":"21m","mode":"CW"})",
                             R"({"call":"JA1ABC","khz":14025,"mode":"CW","comment":"a\u0007b"})",
                             R"({"call":"JA1ABC","khz":14025,"mode":"CW","time":"25:00"})"}) {
        wrong.push_back(post(port, "/log", token, body));
        std::this_thread::sleep_for(std::chrono::milliseconds(260));  // under the changes a second
    }
    const std::string logged =
        post(port, "/log", token, R"({"call":"ja1abc","khz":14025.5,"mode":"FT4","time":"12:34"})");
    std::this_thread::sleep_for(std::chrono::milliseconds(260));
    const std::string dupe = post(port, "/log", token, R"({"call":"JA1ABC","band":"20m","mode":"FT8","time":"12:40"})");
    const std::string log = folder.read("qsos.adi");
    std::filesystem::remove(folder.path() / "qsos.adi");
    std::filesystem::create_directory(folder.path() / "qsos.adi");  // a log that can't be written
    std::this_thread::sleep_for(std::chrono::milliseconds(260));
    const std::string failed = post(port, "/log", token, R"({"call":"EA1ABC","khz":7025,"mode":"CW","dupe_ok":true})");
    const std::string after = get(port, "/state");
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_THAT(state, HasSubstr("\"log_file\":\"qsos.adi\"")) << folder.read("err.txt");
    EXPECT_THAT(noToken, ::testing::StartsWith("HTTP/1.1 403")) << "an empty token is a wrong one";
    const char* named[] = {"no call sign",   "a number of kHz",   "no mode ADIF names", "give \\\"khz\\\" or",
                           "band from 160m", "control character", "HH:MM, UTC"};
    for (std::size_t i = 0; i < wrong.size(); ++i) {
        EXPECT_THAT(wrong[i], ::testing::StartsWith("HTTP/1.1 400")) << wrong[i];
        EXPECT_THAT(wrong[i], HasSubstr(named[i])) << wrong[i];
    }
    EXPECT_THAT(logged, ::testing::StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(logged, HasSubstr("\"logged\":\"JA1ABC\",\"record\":1"));
    EXPECT_THAT(log, HasSubstr("<CALL:6>JA1ABC <QSO_DATE:8>"));
    EXPECT_THAT(log, HasSubstr("<TIME_ON:6>123400 <BAND:3>20m <FREQ:7>14.0255 <MODE:4>MFSK <SUBMODE:3>FT4 "));
    EXPECT_THAT(dupe, ::testing::StartsWith("HTTP/1.1 409"));
    EXPECT_THAT(dupe, HasSubstr("JA1ABC was worked 6 minutes earlier on 20m FT4 (record 1)"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << "the header's two lines and one QSO: " << log;
    EXPECT_THAT(failed, ::testing::StartsWith("HTTP/1.1 503"));
    EXPECT_THAT(failed, HasSubstr("qsos.adi"));
    EXPECT_THAT(after, HasSubstr("\"log\":true")) << "the log's marks shown from the first QSO";
}

}  // namespace
}  // namespace beamheading
