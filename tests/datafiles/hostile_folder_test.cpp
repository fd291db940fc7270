// What a hostile folder or a clumsy command line still gets through, tried
// on the real program: a bare land file name, a FIFO as the map's file, the
// user's own files that look like leftovers, a link another user planted
// in a shared folder, a lock held by another program, a signal during a
// large save, a NUL byte in the land file.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "datafiles/real_file_system.h"
#include "failure_of.h"
#include "run_in_folder.h"
#include "scratch_folder.h"
#include "stand_in_clock.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using testing::runInFolder;
using testing::ScratchFolder;

const std::string STATION = "\"W9XYZ\",\"Jo\",\"Bloggs\",\"1 Main St\",\"Springfield\",\"IL\",40,90\r\n";
const std::string TABLE = "\"London\",\"England\",51.5,0.12\r\n\"Lima\",\"Peru\",-12.05,77.03\r\n";

void startFolder(const ScratchFolder& folder) {
    folder.write("station.dat", STATION);
    folder.write("location.dat", TABLE);
}

// The timeout turns a hang, such as opening a FIFO that nobody reads, into a failing status. The
// redirections leave out.svg and err.txt in the folder, which matters to tests that list its
// names.
int map(const ScratchFolder& folder, const std::string& arguments) {
    return runInFolder(folder, "timeout 20 \"$BEAMHEADING\" map " + arguments + " > out.svg 2> err.txt");
}

TEST(HostileFolder, TheLandFileByABareNameAndItsFaultsShownWhole) {
    ScratchFolder folder;
    startFolder(folder);
    folder.write("land.dat", "polygon\n-10,40 -10,60 10,60 10,40\n");
    EXPECT_EQ(runInFolder(folder, "BEAMHEADING_LAND_FILE=land.dat \"$BEAMHEADING\" map > out.svg 2> err.txt"), 0);
    EXPECT_THAT(folder.read("out.svg"), HasSubstr("<g class=\"land\">\n<path d=\"M"));
    EXPECT_EQ(folder.read("err.txt"), "");
    folder.write("land.dat", std::string("polygon\n0,0 1\0"
                                         "1 2,2\n",
                                         21));
    EXPECT_EQ(runInFolder(folder, "BEAMHEADING_LAND_FILE=land.dat \"$BEAMHEADING\" map > out.svg 2> err.txt"), 1);
    EXPECT_EQ(folder.read("err.txt"),
              "beamheading: land.dat, line 2: '1?1' is not a point; remake the file with\n"
              "beamheading: tools/make_land_outlines.py\n");
}

TEST(HostileFolder, TheMapNeverReplacesADeviceOrAFifo) {
    ScratchFolder folder;
    startFolder(folder);
    ASSERT_EQ(mkfifo((folder.path() / "pipe.svg").c_str(), 0644), 0);
    EXPECT_EQ(map(folder, "-o pipe.svg"), 1);
    EXPECT_THAT(folder.read("err.txt"), HasSubstr("-o pipe.svg is a device, a FIFO or a socket, not a file"));
    struct stat status {};
    // lstat looks at the name itself, so this shows that the FIFO is still there and no regular
    // file took its place.
    ASSERT_EQ(lstat((folder.path() / "pipe.svg").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(HostileFolder, OnlyTheProgramsOwnLeftoversOfDeadSavesAreRemoved) {
    ScratchFolder folder;
    startFolder(folder);
    // A process id no process has (above the kernel's largest), one that is
    // alive (this test's own), and init's, alive but another user's: the
    // program may not signal it, and must not take it for dead. As root the
    // program runs as nobody, so that init is another user's for it too.
    const std::string dead = "m.svg.new-99999999-0", alive = "m.svg.new-" + std::to_string(getpid()) + "-0",
                      others = "m.svg.new-1-0";
    for (const std::string& name : {std::string("m.svg.new"), std::string("m.svg.new-notes.txt"), dead, alive, others,
                                    std::string("m.svg.new-12x-0")}) {
        folder.write(name, "mine");
    }
    std::string as;
    if (geteuid() == 0 && std::system("command -v setpriv > /dev/null") == 0) {
        ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    EXPECT_EQ(runInFolder(folder, as + "timeout 20 \"$BEAMHEADING\" map -o m.svg > out.svg 2> err.txt"), 0)
        << folder.read("err.txt");
    std::vector<std::string> kept{"err.txt",         "location.dat",        "m.svg", "m.svg.new",
                                  "m.svg.new-12x-0", "m.svg.new-notes.txt", alive,   others,
                                  "out.svg",         "station.dat"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(folder.names(), kept);
}

TEST(HostileFolder, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant a link as another user";
    ScratchFolder folder;
    startFolder(folder);
    const std::filesystem::path shared = folder.path() / "shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    folder.write("precious.txt", "the victim's own file");
    std::filesystem::create_symlink(folder.path() / "precious.txt", shared / "map.svg");
    ASSERT_EQ(lchown((shared / "map.svg").c_str(), 65534, 65534), 0);  // nobody's link
    EXPECT_EQ(map(folder, "-o shared/map.svg"), 1);
    EXPECT_THAT(testing::asOneLine(folder.read("err.txt")),
                HasSubstr("a link that another user made in the shared folder"));
    EXPECT_EQ(folder.read("precious.txt"), "the victim's own file");
    // The user's own link there is followed, as the kernel would.
    ASSERT_EQ(lchown((shared / "map.svg").c_str(), 0, 0), 0);
    EXPECT_EQ(map(folder, "-o shared/map.svg"), 0);
    EXPECT_THAT(folder.read("precious.txt"), HasSubstr("<svg"));
}

TEST(HostileFolder, ALockHeldByAnotherProgramIsWaitedForFiveSecondsThenGivenUp) {
    ScratchFolder folder;
    startFolder(folder);
    // Another program holds the folder (a save's lock) and the table (an append's).
    const int heldFolder = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    const int heldTable = ::open((folder.path() / "location.dat").c_str(), O_RDONLY);
    // A flock belongs to the open file description, not to the process, so a lock taken through
    // these descriptors also blocks a separate open in this same process. That lets the test play
    // the other program.
    ASSERT_EQ(flock(heldFolder, LOCK_EX), 0);
    ASSERT_EQ(flock(heldTable, LOCK_EX), 0);
    for (const bool save : {true, false}) {
        testing::StandInClock clock;
        RealFileSystem files(folder.path(), clock);
        const std::string failure = testing::failureOf([&] {
            // Each pass meets one of the two locks: replacing a file whole needs the folder's,
            // appending needs the table's own.
            if (save) {
                files.replaceWhole("m.svg", "<svg/>");
            } else {
                files.openForAppending("location.dat")->lock();
            }
        });
        EXPECT_THAT(failure, HasSubstr(save ? "the folder of m.svg is held locked by another program (waited 5 seconds)"
                                            : "location.dat is held locked by another program (waited 5 seconds)"));
        // The wait is measured on the clock handed to RealFileSystem: it must not give up before 5
        // seconds, nor run on for 0.2 seconds more.
        EXPECT_GE(clock.seconds(), 5);
        EXPECT_LT(clock.seconds(), 5.2);
    }
    // A save or append that never got its lock must leave no trace: no new map and an unchanged
    // table.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "m.svg"));
    EXPECT_EQ(folder.read("location.dat"), TABLE);
    ::close(heldFolder);
    ::close(heldTable);
}

TEST(HostileFolder, ASignalDuringALargeSaveLeavesNoTemporaryFile) {
    ScratchFolder folder;
    folder.write("station.dat", STATION);
    std::string table;
    // So many places make the save long enough for a signal to land inside it. The remainders keep
    // latitudes from -85 to 84 and longitudes from -179 to 179; i = 200 gives -55 and 21.
    for (int i = 0; i < 200000; ++i) {
        table += "\"Place " + std::to_string(i) + "\",\"X\"," + std::to_string(i % 170 - 85) + "," +
                 std::to_string(i % 359 - 179) + "\r\n";
    }
    folder.write("location.dat", table);
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.path().c_str()) != 0) _exit(126);
            execl(BEAMHEADING_BINARY, "beamheading", "map", "-o", "big.svg", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(child, 0);
        // The signal once the temporary file is being written.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool writing = false;
        while (!writing && std::chrono::steady_clock::now() < deadline) {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                // rfind from position 0 can match only at the start, so this asks whether the name
                // begins with big.svg.new-.
                if (entry.path().filename().string().rfind("big.svg.new-", 0) == 0) writing = true;
            }
            // The pause is kept very short so that the temporary file is seen while it still
            // exists.
            if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(writing) << "the save never began";
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        // The program must die of the signal itself, not exit with a status of its own. A save
        // that had finished before the signal arrived would fail here too.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // Both signals use this one folder, so a file left by the first would also make the second
        // pass believe its save had begun.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
        }
    }
}

}  // namespace
}  // namespace beamheading
