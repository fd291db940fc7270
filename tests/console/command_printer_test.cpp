#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command_printer.h"
#include "fatal_error.h"

namespace beamheading {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::filesystem::path scratchFolder() {
    auto folder = std::filesystem::temp_directory_path() /
                  ("beamheading-printer-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(CommandPrinter, SendsEachListingAsOneJobToTheCommand) {
    const auto folder = scratchFolder();
    const auto jobs = folder / "jobs";
    CommandPrinter printer("cat >> '" + jobs.string() + "'; echo end-of-job >> '" + jobs.string() + "'");
    printer.write("first line\n");
    printer.write(std::string(200000, 'x') + "\n");  // more than a pipe holds
    printer.endJob();
    printer.write("second listing\n");
    printer.endJob();
    printer.endJob();  // no job open: nothing
    EXPECT_EQ(readFile(jobs), "first line\n" + std::string(200000, 'x') + "\nend-of-job\nsecond listing\nend-of-job\n");
    std::filesystem::remove_all(folder);
}

TEST(CommandPrinter, ACommandThatFailsIsReported) {
    const char* failing[] = {"exit 1", "cat > /dev/null; exit 3", "no-such-printer-command-here"};
    for (const char* command : failing) {
        CommandPrinter printer(command);
        printer.write(std::string(100000, 'y'));
        try {
            printer.endJob();
            ADD_FAILURE() << command << ": no error";
        } catch (const FatalError& failure) {
            EXPECT_NE(std::string(failure.what()).find("printer command"), std::string::npos) << failure.what();
            EXPECT_NE(std::string(failure.what()).find("not printed"), std::string::npos) << failure.what();
        }
    }
}

TEST(CommandPrinter, ACommandThatStopsReadingEarlyIsReportedEvenWithStatusZero) {
    CommandPrinter printer("head -c 10 > /dev/null");
    for (int i = 0; i < 100; ++i) printer.write(std::string(10000, 'z'));
    EXPECT_THROW(printer.endJob(), FatalError);
}

}  // namespace
}  // namespace beamheading
