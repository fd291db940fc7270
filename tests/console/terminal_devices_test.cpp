#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "fatal_error.h"
#include "terminal_devices.h"

namespace beamheading {
namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(pipe(ends), 0); }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (ends[0] >= 0) ::close(std::exchange(ends[0], -1));
    }
    void closeWrite() {
        if (ends[1] >= 0) ::close(std::exchange(ends[1], -1));
    }
    std::string drain() {
        closeWrite();
        std::string all;
        char block[4096];
        for (ssize_t got; (got = ::read(ends[0], block, sizeof block)) > 0;) all.append(block, static_cast<std::size_t>(got));
        return all;
    }
    int ends[2] = {-1, -1};
};

TEST(TerminalScreen, OffATerminalClearsWithOneFormFeedAndBuffersUntilFlushed) {
    Pipe pipe;
    {
        TerminalScreen screen(pipe.ends[1]);
        EXPECT_FALSE(screen.isTerminal());
        screen.write("first\n");
        screen.clear();
        screen.write("second\n");
        screen.flush();
    }
    EXPECT_EQ(pipe.drain(), "first\n\fsecond\n");
}

TEST(TerminalScreen, AFailedWriteEndsTheProgramWithAMessage) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    TerminalScreen screen(full);
    screen.write("text\n");
    try {
        screen.flush();
        FAIL() << "no error";
    } catch (const FatalError& failure) {
        EXPECT_NE(std::string(failure.what()).find("standard output"), std::string::npos);
    }
    ::close(full);
}

TEST(TerminalKeyboard, ReadsLinesLessTheirLineEndsAndALastLineWithoutOne) {
    Pipe pipe;
    const std::string typed = "first\r\n\nsecond, with a comma\n" + std::string(10000, 'x') + "\nlast";
    ASSERT_EQ(::write(pipe.ends[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    pipe.closeWrite();
    TerminalKeyboard keyboard(pipe.ends[0]);
    EXPECT_FALSE(keyboard.echoesInput());
    std::string line;
    const std::vector<std::string> expected{"first", "", "second, with a comma", std::string(10000, 'x'), "last"};
    for (const std::string& want : expected) {
        ASSERT_TRUE(keyboard.readLine(line));
        EXPECT_EQ(line, want);
    }
    EXPECT_FALSE(keyboard.readLine(line));
    EXPECT_FALSE(keyboard.readLine(line));
}

}  // namespace
}  // namespace beamheading
