#include "console/command_printer.h"

#include <signal.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "failure_of.h"
#include "scratch_folder.h"

namespace beamheading {
namespace {

using testing::ScratchFolder;

// The program ignores SIGPIPE (main.cpp), so that a command that stops
// reading shows up as EPIPE; so do these tests.
class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override { signal(SIGPIPE, SIG_IGN); }
};

TEST_F(PrintCommand, SendsEachListingAsOneJobToTheCommand) {
    const ScratchFolder folder;
    const auto jobs = folder.path() / "jobs";
    CommandPrinter printer("cat >> '" + jobs.string() + "'; echo end-of-job >> '" + jobs.string() + "'");
    printer.write("first line\n");
    printer.write(std::string(200000, 'x') + "\n");  // more than a pipe holds
    printer.endJob();
    printer.write("second listing\n");
    printer.endJob();
    printer.endJob();  // no job open: nothing
    EXPECT_EQ(folder.read("jobs"),
              "first line\n" + std::string(200000, 'x') + "\nend-of-job\nsecond listing\nend-of-job\n");
}

TEST_F(PrintCommand, ACommandThatFailsIsReported) {
    const char* failing[] = {"exit 1", "cat > /dev/null; exit 3", "sh -c 'exit 127'"};
    for (const char* command : failing) {
        CommandPrinter printer(command);
        printer.write(std::string(100000, 'y'));
        const std::string failure = testing::failureOf([&] { printer.endJob(); });
        EXPECT_THAT(failure, ::testing::HasSubstr("printer command")) << command;
        EXPECT_THAT(failure, ::testing::HasSubstr("not printed")) << command;
    }
    // A program that is not there is said before any job starts.
    CommandPrinter missing("no-such-printer-command-here -s");
    EXPECT_EQ(testing::failureOf([&] { missing.write("a line\n"); }),
              "cannot print: no-such-printer-command-here is not installed (the printer command "
              "\"no-such-printer-command-here -s\").\nInstall the program no-such-printer-command-here or set "
              "another printer command,\nthen print again.");
}

TEST_F(PrintCommand, ACommandThatStopsReadingEarlyIsReportedEvenWithStatusZero) {
    CommandPrinter printer("head -c 10 > /dev/null");
    for (int i = 0; i < 100; ++i) printer.write(std::string(10000, 'z'));
    EXPECT_THROW(printer.endJob(), FatalError);
}

}  // namespace
}  // namespace beamheading
