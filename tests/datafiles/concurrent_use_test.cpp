// Several copies of the real program on one folder at once, as an operator
// with two terminal windows runs them: cities appended by all of them at
// once, listings while another copy appends, station saves at once. Every
// city that any copy confirmed is kept whole, a listing always reads a whole
// table, and a station file is always one whole record.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datafiles/real_file_system.h"
#include "datafiles/station.h"
#include "scratch_folder.h"

namespace beamheading {
namespace {

using testing::ScratchFolder;

// Starts the program in `folder`, its answers read from the file `answers`
// there and its screen written to `screen` (or thrown away).
pid_t start(const ScratchFolder& folder, const std::string& answers, const std::string& screen = "/dev/null") {
    // The child leaves only through execl or _exit, so it never returns into the test's loops or
    // runs the parent's destructors.
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        // Both names are relative, so they must be opened after the chdir to land in the scratch
        // folder.
        dup2(::open(answers.c_str(), O_RDONLY), STDIN_FILENO);
        dup2(::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
        execl(BEAMHEADING_BINARY, "beamheading", static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Gives the child's exit status, or -1 if a signal ended it. Call it once per child, because
// waitpid also reaps it.
int finish(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The table line expected for one city typed by addingCities, so the two must change together.
// cityLine(1, 95) gives City1-95 with latitude 5, because 95 % 90 keeps the latitude from 0 to 89.
std::string cityLine(int instance, int city) {
    return "\"City" + std::to_string(instance) + "-" + std::to_string(city) + "\",\"State\"," +
           std::to_string(city % 90) + ",-1.5\r\n";
}

// Each city takes five answer lines: its name, its state, its latitude, -1.5 and 0. The instance
// number in the name keeps the cities of different copies distinct.
std::string addingCities(int instance, int cities) {
    std::string answers = "\n1\n3\n";
    for (int city = 0; city < cities; ++city) {
        answers += "City" + std::to_string(instance) + "-" + std::to_string(city) + "\nState\n" +
                   std::to_string(city % 90) + "\n-1.5\n0\n";
    }
    return answers + "END\n99\n";
}

// Each line keeps its line ending, so a lost or partial ending makes a line differ from the
// expected one. "a\r\nb" gives "a\r\n" and "b"; empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST(ConcurrentUse, CitiesAppendedByManyCopiesAtOnceAreAllKeptWhole) {
    // The two rounds must end with 2 x 300 = 600 and 4 x 200 = 800 lines.
    for (const auto& [instances, cities] : {std::pair{2, 300}, std::pair{4, 200}}) {
        SCOPED_TRACE(std::to_string(instances) + " copies");
        ScratchFolder folder;
        std::vector<pid_t> children;
        for (int i = 0; i < instances; ++i) {
            folder.write("answers" + std::to_string(i), addingCities(i, cities));
            children.push_back(start(folder, "answers" + std::to_string(i)));
        }
        // Waiting begins only after all the copies have started; waiting inside the loop above
        // would run them one after another.
        for (const pid_t child : children) EXPECT_EQ(finish(child), 0);
        // The order in which the copies' lines interleave is not fixed, so order is ignored. A
        // multiset still counts repeats, so a city written twice fails where a set would hide it.
        std::multiset<std::string> expected, found;
        for (int i = 0; i < instances; ++i) {
            for (int city = 0; city < cities; ++city) expected.insert(cityLine(i, city));
        }
        for (const std::string& line : linesOf(folder.read("Location.dat"))) found.insert(line);
        EXPECT_EQ(found, expected);
    }
}

TEST(ConcurrentUse, AListingWhileAnotherCopyAppendsReadsAWholeTable) {
    ScratchFolder folder;
    folder.write("Station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    folder.write("Location.dat", "");
    folder.write("adding", addingCities(0, 400));
    folder.write("listing", "\n1\n1\n99\n");
    const pid_t appender = start(folder, "adding");
    int listings = 0;
    std::vector<std::string> listed;
    for (bool appending = true; appending; ++listings) {
        // With WNOHANG, waitpid gives 0 while the appender runs and reaps it once it has ended, so
        // finish is not called on it. Asking before the listing means one last listing runs after
        // the appender is gone.
        appending = waitpid(appender, nullptr, WNOHANG) == 0;
        const std::string screen = "screen" + std::to_string(listings);
        ASSERT_EQ(finish(start(folder, "listing", screen)), 0) << "listing " << listings;
        // The screens are only checked later, because the final table to compare them with is not
        // known until the appender has ended.
        listed.push_back(screen);
    }
    // Every listing shows the first cities of the final table, in order.
    const std::vector<std::string> table = linesOf(folder.read("Location.dat"));
    // Also shows that the appender did its whole job, since its exit status is not looked at.
    ASSERT_EQ(table.size(), 400u);
    for (const std::string& screen : listed) {
        std::size_t shown = 0;
        for (const std::string& line : linesOf(folder.read(screen))) {
            const std::size_t name = line.find("City0-");
            // Menu text and other lines without a city are passed over, so shown counts only
            // cities and is the index of the next table line expected.
            if (name == std::string::npos) continue;
            ASSERT_LT(shown, table.size());
            // Takes the text between the first two quotes. In a line that starts with "City0-7" in
            // quotes, the second quote is at 8, so 7 characters are taken from position 1.
            const std::string expectedName = table[shown].substr(1, table[shown].find('"', 1) - 1);
            // The comma is compared too, so that City0-10 cannot pass for City0-1.
            EXPECT_EQ(line.substr(name, expectedName.size() + 1), expectedName + ",") << screen;
            ++shown;
        }
    }
    // Two passes mean the first waitpid found the appender still running, so at least one listing
    // began before it ended.
    EXPECT_GE(listings, 2);
}

TEST(ConcurrentUse, TwoCopiesSavingTheStationAtOnceLeaveOneWholeRecord) {
    const auto saving = [](int instance, int saves) {
        std::string answers = "\n";
        for (int i = 0; i < saves; ++i) {
            answers += "9\nCOPY" + std::to_string(instance) + "\nFirst\nLast\nStreet\nTown\nState\n" +
                       std::to_string(i % 80) + ",0\n90,0\n";
        }
        return answers + "99\n";
    };
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ScratchFolder folder;
        folder.write("Station.dat", "\"OLD\",\"\",\"\",\"\",\"\",\"\",1,2\r\n");
        folder.write("a", saving(0, 20));
        folder.write("b", saving(1, 20));
        const pid_t first = start(folder, "a"), second = start(folder, "b");
        // Meanwhile the station file always reads back whole.
        RealFileSystem files(folder.path());
        for (int i = 0; i < 50; ++i) {
            // A half-written record would fail to load or give some other call sign. OLD is right
            // until the first save lands.
            const StationRecord station = loadStation(files);
            EXPECT_TRUE(station.callSign == "OLD" || station.callSign == "COPY0" || station.callSign == "COPY1")
                << station.callSign;
        }
        EXPECT_EQ(finish(first), 0);
        EXPECT_EQ(finish(second), 0);
        const std::string record = folder.read("Station.dat");
        // Whichever copy saves last, its final save has i = 19, so the record must end in 19,90
        // and carry that copy's call sign.
        EXPECT_TRUE(record == "\"COPY0\",\"First\",\"Last\",\"Street\",\"Town\",\"State\",19,90\r\n" ||
                    record == "\"COPY1\",\"First\",\"Last\",\"Street\",\"Town\",\"State\",19,90\r\n")
            << record;
        // Just the record and the two answer files: no temporary file may outlive the saves.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"Station.dat", "a", "b"}));
    }
}

}  // namespace
}  // namespace beamheading
