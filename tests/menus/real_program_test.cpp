// The real program, started as an operator would: on a pseudo-terminal, and
// with its answers piped in.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "build_settings.h"
#include "run_in_folder.h"
#include "scratch_folder.h"

namespace beamheading {
namespace {

using testing::runInFolder;
using testing::ScratchFolder;
using Clock = std::chrono::steady_clock;

// The printing tests stand in for lp on the PATH: they need the default printer command.
#define SKIP_UNLESS_PRINTING_THROUGH_LP()        \
    if (std::string(PRINTER_COMMAND) != "lp -s") \
    GTEST_SKIP() << "this build prints through \"" << PRINTER_COMMAND << "\", not lp"

// Reads from fd until `wanted` has appeared in the output or the deadline passes.
bool readUntil(int fd, std::string& output, const std::string& wanted) {
    // The output is added to across calls, so text split over two reads is still found, and text
    // that is already there succeeds without reading. A caller that waits for the same words twice
    // must first erase the earlier ones.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (output.find(wanted) == std::string::npos) {
        if (Clock::now() > deadline) return false;
        pollfd ready{fd, POLLIN, 0};
        // Waiting at most 100 ms at a time brings the loop back to the deadline even when the
        // program is silent. An interrupted poll is simply tried again.
        if (poll(&ready, 1, 100) <= 0) continue;
        char block[4096];
        const ssize_t got = ::read(fd, block, sizeof block);
        // On Linux, reading a pseudo-terminal whose other side has closed gives an error rather
        // than 0, so both count as the end of the output.
        if (got <= 0) return output.find(wanted) != std::string::npos;
        output.append(block, static_cast<std::size_t>(got));
    }
    return true;
}

int waitWithDeadline(pid_t child) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    // With WNOHANG, waitpid gives 0 as long as the child is running, which lets the loop watch the
    // deadline instead of blocking for good on a program that hangs.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            // The killed child is still waited for, so that no zombie is left. The -1 returned
            // after it reads as neither a normal exit nor a death by signal, so the callers'
            // checks on the status fail as well.
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the program did not end";
            return -1;
        }
        usleep(10000);
    }
    return status;
}

// A stand-in for lp that makes its job only when it ends normally, as a
// spooler does when it sees the end of its input. With `holdAt`, it takes
// that many bytes, says so in half.txt and waits for the file go before it
// takes the rest.
void writeStandInLp(const ScratchFolder& folder, long holdAt = 0) {
    std::filesystem::create_directories(folder.path() / "bin");
    const std::string hold = holdAt > 0 ? "head -c " + std::to_string(holdAt) +
                                              " > job.part && : > half.txt && "
                                              "while [ ! -e go ]; do sleep 0.01; done && "
                                        : "";
    folder.write("bin/lp", "#!/bin/sh\n" + hold + "cat >> job.part && mv job.part job.txt\n");
    std::filesystem::permissions(folder.path() / "bin/lp", std::filesystem::perms::owner_all);
}

// Whether every stand-in lp of `folder` has ended (killed with its job, or
// done with it), within 10 s: none among the processes runs it.
bool lpEnded(const ScratchFolder& folder) {
    const std::string script = (folder.path() / "bin/lp").string();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
        bool running = false;
        std::error_code error;
        for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
            std::ifstream in(process.path() / "cmdline", std::ios::binary);
            const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (line.find(script) != std::string::npos) running = true;
        }
        if (!running) return true;
        if (Clock::now() > deadline) return false;
        usleep(5000);
    }
}

// Starts the program in `folder` on a new pseudo-terminal; gives its process id.
pid_t startOnTerminal(const ScratchFolder& folder, int& terminal) {
    // The child gets the new terminal as its standard input, output and error, and the parent gets
    // the other end in `terminal`. If the fork fails the result is -1, which callers must check
    // before they use either.
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        // _exit, unlike exit, leaves the test program's buffers and exit handlers, which the fork
        // copied, alone. 126 and 127 keep a failed start apart from the program's own statuses.
        if (chdir(folder.path().c_str()) != 0) _exit(126);
        execl(BEAMHEADING_BINARY, "beamheading", static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

TEST(RealProgram, RunsOnATerminalFromTheNoticeToTheExitScreen) {
    ScratchFolder folder;
    int terminal = -1;
    const pid_t child = startOnTerminal(folder, terminal);
    ASSERT_GE(child, 0);
    std::string output;
    EXPECT_TRUE(readUntil(terminal, output, "manual page with it.")) << output;
    // Enter sends a carriage return, which the terminal turns into a line end for the program.
    // Waiting for the last words of the notice first makes sure the question is there before it is
    // answered.
    ASSERT_EQ(::write(terminal, "\r", 1), 1);
    EXPECT_TRUE(readUntil(terminal, output, "Enter number : ")) << output;
    ASSERT_EQ(::write(terminal, "99\r", 3), 3);
    EXPECT_TRUE(readUntil(terminal, output, "73")) << output;
    // The terminal's echo of Enter ends the entry's line; no second line end follows.
    EXPECT_EQ(output.find("99\r\n\r\n"), std::string::npos) << output;
    // The terminal is closed only after the program has ended, since closing this end would hang
    // up on it.
    const int status = waitWithDeadline(child);
    ::close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(output.find("\x1b[2J"), std::string::npos);  // a terminal is cleared, not form-fed
    EXPECT_EQ(output.find('\f'), std::string::npos);
}

struct ProgramRun {
    int status;
    std::string output;
    std::string errors;
};

// The answers become printf's format inside single quotes, so callers write \\n for Enter and must
// avoid apostrophes and percent signs. The status is that of the last command in the pipe,
// timeout, which passes on the program's own status or gives 124 after ten seconds.
ProgramRun runWithAnswers(const ScratchFolder& folder, const std::string& answers) {
    const int status =
        runInFolder(folder, "printf '" + answers + "' | timeout 10 \"$BEAMHEADING\" > out.txt 2> err.txt");
    return {status, folder.read("out.txt"), folder.read("err.txt")};
}

TEST(RealProgram, EndsWithAMessageAndAFailureStatusWhenPipedAnswersRunOut) {
    ScratchFolder folder;
    // The two answers pass the notice and open the beam menu, where the input ends. The menu must
    // still reach the output before the program fails.
    const ProgramRun run = runWithAnswers(folder, "\\n1\\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("beamheading: the keyboard input ended"), std::string::npos) << run.errors;
    EXPECT_NE(run.output.find("Beam Heading and Distance Menu"), std::string::npos);
}

TEST(RealProgram, WritesATranscriptWithEntriesEchoedAndScreensSplitByFormFeeds) {
    ScratchFolder folder;
    // The latitude is typed as degrees and minutes: 40,30 is 40 + 30/60 and is stored as 40.5. The
    // longitude 90 has no minutes and is stored as it is.
    const ProgramRun run = runWithAnswers(folder, "\\n9\\nK1ABC\\nA\\nB\\nC\\nD\\nE\\n40,30\\n90\\n99\\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.front(), '\f');
    // No terminal echoes piped input, so the K1ABC after the question has to be written by the
    // program itself.
    EXPECT_NE(run.output.find("\fWhat is your call sign       : K1ABC\n"), std::string::npos);
    EXPECT_NE(run.output.find("\n" + std::string(38, ' ') + "73\n"), std::string::npos);
    EXPECT_EQ(folder.read("Station.dat"), "\"K1ABC\",\"A\",\"B\",\"C\",\"D\",\"E\",40.5,90\r\n");
}

TEST(RealProgram, AScreenThatCannotBeWrittenIsAFailure) {
    ScratchFolder folder;
    // Linux fails each write to /dev/full as if the disk were full. The answers alone would lead
    // to a normal exit, so the 1 can come only from the output.
    EXPECT_EQ(runInFolder(folder, "printf '\\n99\\n' | timeout 10 \"$BEAMHEADING\" > /dev/full 2> err.txt"), 1);
    EXPECT_NE(folder.read("err.txt").find("cannot write to the screen"), std::string::npos);
}

TEST(RealProgram, AnswersHelpAndVersionAndRefusesAnyOtherArgument) {
    ScratchFolder folder;
    // The shell empties out.txt and err.txt at each run that names them, so what is read
    // afterwards belongs to the latest run alone.
    const auto run = [&](const std::string& arguments, const std::string& output = "out.txt") {
        return runInFolder(folder, "\"$BEAMHEADING\" " + arguments + " < /dev/null > " + output + " 2> err.txt");
    };
    EXPECT_EQ(run("--help"), 0);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with these words.
    EXPECT_EQ(folder.read("out.txt").rfind("Usage: beamheading ", 0), 0u);
    EXPECT_EQ(run("--version"), 0);
    const std::string version = folder.read("out.txt");
    EXPECT_EQ(version.rfind("beamheading 1.0.0\nCopyright (C) 2026 The beamheading project\nLicense MIT: ", 0), 0u);
    EXPECT_NE(version.find("There is NO WARRANTY"), std::string::npos);
    for (const char* other : {"--verbose", "-x", "station.dat"}) {
        // A refused argument gives 2, apart from the 1 of a failure while running, and leaves
        // standard output empty.
        EXPECT_EQ(run(other), 2) << other;
        EXPECT_EQ(folder.read("out.txt"), "") << other;
        EXPECT_EQ(folder.read("err.txt"), "beamheading: unknown command or option '" + std::string(other) +
                                              "'\nTry 'beamheading --help' for more information.\n")
            << other;
    }
    EXPECT_EQ(run("--help", "/dev/full"), 1);
    EXPECT_NE(folder.read("err.txt").find("cannot write to the screen (standard output)"), std::string::npos);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"err.txt", "out.txt"}));  // no data file touched
}

// The printer command is "lp -s", found on the PATH: a stand-in lp in front
// of the PATH takes the job, or fails it.
TEST(RealProgram, PrintsEachListingAsOneJobAndReportsAPrinterThatFails) {
    SKIP_UNLESS_PRINTING_THROUGH_LP();
    ScratchFolder folder;
    folder.write("Station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    folder.write("Location.dat", "\"London\",\"England\",51.5,0.12\r\n\"New York\",\"NY\",40.7,74\r\n");
    std::filesystem::create_directories(folder.path() / "bin");
    // Each call replaces bin/lp with a script of the given behaviour and makes it executable, as
    // the PATH search passes over files that can't be run. Putting bin in front of the PATH lets
    // it win over an lp that is installed.
    const auto printWith = [&](const std::string& lp, const std::string& answers) {
        folder.write("bin/lp", "#!/bin/sh\n" + lp + "\n");
        std::filesystem::permissions(folder.path() / "bin/lp", std::filesystem::perms::owner_all);
        return runInFolder(
            folder,
            "printf '" + answers + "' | PATH=\"$PWD/bin:$PATH\" timeout 10 \"$BEAMHEADING\" > screen.txt 2> err.txt");
    };
    EXPECT_EQ(printWith("echo \"job $*\" >> jobs.txt; cat >> jobs.txt", "\\n1\\n2\\n1\\n7\\n99\\n"), 0);
    // Both names are padded to the same 44 columns: 15 + 29 for London and 12 + 32 for New York.
    const std::string line1 = "London, England" + std::string(29, ' ') + "    46.1 degrees      4,124 miles\n";
    const std::string line2 = "New York, NY" + std::string(32, ' ') + "    81.5 degrees        842 miles\n";
    EXPECT_EQ(folder.read("jobs.txt"), "job -s\n" + line1 + line2 + "job -s\n" + line1 + line2);
    EXPECT_EQ(folder.read("screen.txt").find("London"), std::string::npos);  // the screen stays just cleared

    // This lp fails with a reason of its own. The user must see that reason first, followed by the
    // program's explanation, and the run must end with 1 although the answers go on to 99.
    EXPECT_EQ(printWith("echo 'lp: Error - No default destination.' >&2; exit 1", "\\n1\\n2\\n99\\n"), 1);
    EXPECT_NE(folder.read("err.txt").find("lp: Error - No default destination."), std::string::npos);
    EXPECT_EQ(folder.read("err.txt"),
              "lp: Error - No default destination.\n"
              "beamheading: the printer command \"lp -s\" failed (exit status 1):\n"
              "beamheading: the listing was not printed. Choose a printer: make one the\n"
              "beamheading: default with lpadmin -d NAME, or set LPDEST=NAME and start again.\n");
    // Every line of the message fits an 80-column terminal.
    for (std::size_t at = 0, end; (end = folder.read("err.txt").find('\n', at)) != std::string::npos; at = end + 1) {
        // `at` is just past the previous line end and `end` is on the next, so the difference is
        // the line's length without its line end: 35 for the first line.
        EXPECT_LE(end - at, 80u);
    }
}

// A listing that stops on a bad record of the table cancels its job: the
// printer gets nothing rather than the lines before the fault. Without lp,
// the message says which package brings it.
TEST(RealProgram, APrintJobIsWholeOrNotAtAll) {
    SKIP_UNLESS_PRINTING_THROUGH_LP();
    ScratchFolder folder;
    folder.write("Station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    std::string table;
    for (int i = 0; i < 50000; ++i) table += "\"City\",\"State\",10,10\r\n";
    folder.write("Location.dat", table + "\"Broken\",\"State\",ten,10\r\n");
    writeStandInLp(folder);
    const auto print = [&](const std::string& path) {
        return runInFolder(folder, "printf '\\n1\\n2\\n99\\n' | timeout 10 env PATH=\"" + path +
                                       "\" \"$BEAMHEADING\" > out.txt 2> err.txt");
    };
    EXPECT_EQ(print("$PWD/bin:$PATH"), 1);
    EXPECT_THAT(folder.read("err.txt"), ::testing::HasSubstr("line 50001, field 3 (latitude)"));
    ASSERT_TRUE(lpEnded(folder));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "job.txt")) << "half a listing was printed";

    std::filesystem::remove(folder.path() / "bin/lp");
    EXPECT_EQ(print("$PWD/bin"), 1);
    EXPECT_EQ(folder.read("err.txt"),
              "beamheading: cannot print: lp is not installed (the printer command \"lp -s\").\n"
              "beamheading: Install the package cups-client (apt install cups-client),\n"
              "beamheading: then print again.\n");
}

// A print job that a signal interrupts is cancelled, never handed over as a
// finished job. The stand-in lp makes its job only when it ends normally, as
// a spooler does when it sees the end of its input.
TEST(RealProgram, ASignalWhilePrintingCancelsTheJob) {
    SKIP_UNLESS_PRINTING_THROUGH_LP();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        ScratchFolder folder;
        folder.write("Station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
        std::string table;
        for (int i = 0; i < 300000; ++i) table += "\"City\",\"State\",10,10\r\n";
        folder.write("Location.dat", table);
        folder.write("answers.txt", "\n1\n2\n99\n");
        writeStandInLp(folder, 100000);
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.path().c_str()) != 0) _exit(126);
            const std::string path = folder.path().string() + "/bin:" + getenv("PATH");
            setenv("PATH", path.c_str(), 1);
            dup2(::open("answers.txt", O_RDONLY), STDIN_FILENO);
            dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
            execl(BEAMHEADING_BINARY, "beamheading", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(child, 0);
        // Once part of the listing has reached the print command (which then
        // holds the rest back), the signal, to the program alone; then the
        // print command is let go, should it have survived.
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(folder.path() / "half.txt") && Clock::now() < deadline) usleep(1000);
        ASSERT_TRUE(std::filesystem::exists(folder.path() / "half.txt")) << "the listing never reached the printer";
        kill(child, signal);
        const int status = waitWithDeadline(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        folder.write("go", "");
        ASSERT_TRUE(lpEnded(folder));
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "job.txt")) << "half a listing was printed";
        EXPECT_EQ(folder.read("Location.dat"), table);
    }
}

TEST(RealProgram, AClosedPipeOnTheScreenEndsItWithAMessageNotACrash) {
    ScratchFolder folder;
    folder.write("Station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
    std::string table;
    for (int i = 0; i < 20000; ++i) table += "\"City\",\"State\",10,10\r\n";
    folder.write("Location.dat", table);
    // A pipe's status is that of its last command, here head, so the program's own status is saved
    // to status.txt inside the parentheses. head leaves after 100 bytes, and 20,000 cities are far
    // more than a pipe holds, so the program goes on writing to a closed pipe.
    ASSERT_EQ(runInFolder(folder,
                          "(printf '\\n1\\n1\\n99\\n' | timeout 10 \"$BEAMHEADING\" 2> err.txt; echo $? > status.txt)"
                          " | head -c 100 > /dev/null"),
              0);
    // 1 is the program's own failure status. Had SIGPIPE killed it, the shell would have recorded
    // 128 + 13 = 141.
    EXPECT_EQ(folder.read("status.txt"), "1\n");
    EXPECT_NE(folder.read("err.txt").find("cannot write to the screen (standard output): Broken pipe"),
              std::string::npos)
        << folder.read("err.txt");
}

TEST(RealProgram, InterruptedOrHungUpItLeavesTheFilesWhole) {
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
        ScratchFolder folder;
        folder.write("Location.dat", "\"Lima\",\"Peru\",-12.05,77.03\r\n");
        int terminal = -1;
        const pid_t child = startOnTerminal(folder, terminal);
        ASSERT_GE(child, 0);
        // Each answer is typed when its question is on the screen, as an operator would.
        std::string output;
        const auto answer = [&](const std::string& question, const std::string& reply) {
            if (!readUntil(terminal, output, question)) return false;
            // What was seen up to and including the question is dropped. The main menu and the
            // beam menu both ask "Enter number : ", and the old prompt would otherwise satisfy the
            // second wait before the beam menu is up.
            output.erase(0, output.find(question) + question.size());
            return ::write(terminal, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size());
        };
        const std::string city = "City                   : ";
        ASSERT_TRUE(answer("manual page with it.", "\r"));
        ASSERT_TRUE(answer("Enter number : ", "1\r"));
        ASSERT_TRUE(answer("Enter number : ", "3\r"));
        ASSERT_TRUE(answer(city, "Quito\r"));
        ASSERT_TRUE(answer("Country : ", "Ecuador\r"));
        ASSERT_TRUE(answer("Latitude degrees       : ", "-0.22\r"));
        ASSERT_TRUE(answer("Longitude degrees      : ", "78.5\r"));
        // 0 accepts the entry as typed, and the next city is then asked for. Waiting for that
        // question before the signal is what makes sure Quito has been dealt with.
        ASSERT_TRUE(answer("re-enter data", "0\r"));
        ASSERT_TRUE(answer(city, "Half"));  // Quito is stored; the next city is half typed
        // The terminal's echo shows that the half-typed name has arrived before the signal is
        // sent.
        ASSERT_TRUE(readUntil(terminal, output, "Half"));
        kill(child, signal);
        const int status = waitWithDeadline(child);
        ::close(terminal);
        // Either ending will do, by the signal or with a failure status, but not an exit with 0.
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
        EXPECT_EQ(folder.read("Location.dat"),
                  "\"Lima\",\"Peru\",-12.05,77.03\r\n\"Quito\",\"Ecuador\",-0.22,78.5\r\n");
        // An exact list of names also shows that no temporary file stays behind and that no
        // station file was made.
        EXPECT_EQ(folder.names(), std::vector<std::string>{"Location.dat"});
    }
}

}  // namespace
}  // namespace beamheading
