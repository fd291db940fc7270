// The real program killed with SIGKILL at seeded random moments while it
// writes the station file anew and while it appends cities: 120 kills on
// each path, 240 in all. After every kill the station file holds the old
// record or a new one, whole; the city table holds every city confirmed
// before the kill, each whole, and no partial line; a temporary file left by
// a kill is never read as data and never piles up.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "datafiles/real_file_system.h"
#include "datafiles/station.h"
#include "scratch_folder.h"

namespace beamheading {
namespace {

using testing::ScratchFolder;

constexpr int KILLS_PER_PATH = 120;
constexpr int SAVES_PER_RUN = 25;

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Where a run is killed: `after` past the moment the screen first shows
// `marker` for the `seen`th time (each save is followed by one).
struct KillPoint {
    std::string marker;
    std::size_t seen = 0;
    std::chrono::microseconds after{0};
};

// Runs the program in `folder` on `answers`, killing it at `point` if there
// is one. Gives what it wrote to the screen, and its run time.
std::pair<std::string, std::chrono::microseconds> runProgram(const ScratchFolder& folder, const std::string& answers,
                                                             std::optional<KillPoint> point) {
    int input[2], output[2];
    EXPECT_EQ(pipe(input), 0);
    EXPECT_EQ(pipe(output), 0);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        close(input[0]), close(input[1]), close(output[0]), close(output[1]);
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        execl(BEAMHEADING_BINARY, "beamheading", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    // The answers fit in the pipe; a kill before they are read is fine.
    signal(SIGPIPE, SIG_IGN);
    [[maybe_unused]] const ssize_t sent = ::write(input[1], answers.data(), answers.size());
    close(input[1]);
    // The program shows each prompt before it reads the answer, so the
    // screen tells how far it has come whatever the machine's speed.
    std::string screen;
    char block[4096];
    for (ssize_t got; (got = ::read(output[0], block, sizeof block)) > 0;) {
        screen.append(block, static_cast<std::size_t>(got));
        if (point && countOf(screen, point->marker) >= point->seen) {
            std::this_thread::sleep_for(point->after);
            kill(child, SIGKILL);
            point.reset();
        }
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return {screen, took};
}

// How long a whole run takes, the quickest of a few.
std::chrono::microseconds quickestRun(const std::string& file, const std::string& bytes, const std::string& answers) {
    auto quickest = std::chrono::microseconds::max();
    for (int run = 0; run < 3; ++run) {
        ScratchFolder folder;
        folder.write(file, bytes);
        quickest = std::min(quickest, runProgram(folder, answers, std::nullopt).second);
    }
    return quickest;
}

// Kills the program KILLS_PER_PATH times, each run in a fresh folder that
// holds `file` with `bytes`: after a seeded number of the screen's
// `marker`s (the first shows before any save), at a seeded moment within the
// time one save and its prompts take, so that the kills fall on every save
// and every step of one on a quick machine or a loaded one. Each folder and
// screen goes to `check`, which says whether the kill landed while the
// program was saving. Some must have.
template <typename Check>
void killRepeatedly(unsigned seed, const std::string& file, const std::string& bytes, const std::string& answers,
                    const std::string& marker, Check check) {
    std::mt19937 random(seed);
    const auto whole = quickestRun(file, bytes, answers);
    const auto started = std::min(whole, quickestRun(file, bytes, ""));
    const auto oneSave = std::max(std::chrono::microseconds(100), (whole - started) / SAVES_PER_RUN);
    int midway = 0;
    for (int kill = 0; kill < KILLS_PER_PATH; ++kill) {
        ScratchFolder folder;
        folder.write(file, bytes);
        KillPoint point{marker, std::uniform_int_distribution<std::size_t>(1, SAVES_PER_RUN)(random),
                        std::chrono::microseconds(std::uniform_int_distribution<long>(0, oneSave.count())(random))};
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(point.after.count()) +
                     " us past marker " + std::to_string(point.seen));
        const std::string screen = runProgram(folder, answers, point).first;
        if (check(folder, screen)) ++midway;
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GE(midway, KILLS_PER_PATH / 2) << "too few kills landed while the program was saving";
}

std::string stationAnswers() {
    std::string answers = "\n";
    for (int i = 0; i < SAVES_PER_RUN; ++i) {
        answers += "9\nCALL" + std::to_string(i) + "\nFirst\nLast\n1 Main St\nTown\nState\n" + std::to_string(i) +
                   ",30\n90,0\n";
    }
    return answers + "99\n";
}

const std::string OLD_STATION = "\"OLD\",\"a\",\"b\",\"c\",\"d\",\"e\",1,2\r\n";

TEST(KilledWhileSaving, TheStationFileIsAlwaysTheOldRecordOrANewOneWhole) {
    killRepeatedly(
        20261222, "Station.dat", OLD_STATION, stationAnswers(), "Main Menu",
        [](const ScratchFolder& folder, const std::string& screen) {
            // A kill may leave the save's own temporary file (the next save removes it).
            const auto names = folder.names();
            EXPECT_TRUE(names == std::vector<std::string>{"Station.dat"} ||
                        (names.size() == 2 && names[0] == "Station.dat" && names[1].rfind("Station.dat.new-", 0) == 0))
                << names.size();
            RealFileSystem files(folder.path());
            const StationRecord station = loadStation(files);
            // Every "Main Menu" after the first follows a save that is on the disk.
            const long confirmed = static_cast<long>(countOf(screen, "Main Menu")) - 1;
            if (station.callSign == "OLD") {
                EXPECT_EQ(folder.read("Station.dat"), OLD_STATION);
                EXPECT_LE(confirmed, 0);
                return false;
            }
            EXPECT_EQ(station.callSign.rfind("CALL", 0), 0u) << station.callSign;
            const long saved = std::stol(station.callSign.substr(4));
            EXPECT_GE(saved + 1, confirmed);
            EXPECT_EQ(folder.read("Station.dat"), "\"CALL" + std::to_string(saved) +
                                                      "\",\"First\",\"Last\",\"1 Main St\",\"Town\",\"State\"," +
                                                      std::to_string(saved) + ".5,90\r\n");
            return saved < SAVES_PER_RUN - 1;
        });
}

const std::string OLD_TABLE = "\"Lima\",\"Peru\",-12.05,77.03\r\n\"Quito\",\"Ecuador\",-0.22,78.5\r\n";

std::string cityAnswers() {
    std::string answers = "\n1\n3\n";
    for (int i = 0; i < SAVES_PER_RUN; ++i)
        answers += "City" + std::to_string(i) + "\nState\n" + std::to_string(i) + "\n-1.5\n0\n";
    return answers + "END\n99\n";
}

std::string tableWith(int cities) {
    std::string table = OLD_TABLE;
    for (int i = 0; i < cities; ++i)
        table += "\"City" + std::to_string(i) + "\",\"State\"," + std::to_string(i) + ",-1.5\r\n";
    return table;
}

TEST(KilledWhileSaving, TheCityTableKeepsEveryConfirmedCityWholeAndNoPartialLine) {
    killRepeatedly(19891222, "Location.dat", OLD_TABLE, cityAnswers(), "City                   : ",
                   [](const ScratchFolder& folder, const std::string& screen) {
                       // Every "City" prompt after the first follows a city that is on the disk.
                       const long confirmed = static_cast<long>(countOf(screen, "City                   : ")) - 1;
                       const std::string table = folder.read("Location.dat");
                       int whole = -1;
                       for (int cities = 0; cities <= SAVES_PER_RUN; ++cities) {
                           if (table == tableWith(cities)) whole = cities;
                       }
                       EXPECT_GE(whole, 0) << "not a whole table:\n" << table;
                       EXPECT_GE(whole, confirmed);
                       EXPECT_EQ(folder.names(), std::vector<std::string>{"Location.dat"});
                       return whole > 0 && whole < SAVES_PER_RUN;
                   });
}

}  // namespace
}  // namespace beamheading
