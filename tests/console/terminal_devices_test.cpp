/*
 * Exercises the terminal screen and keyboard on real descriptors: pipes, a pseudo-terminal, a
 * temporary file and /dev/full. The screen tests write through a TerminalScreen and then compare
 * the bytes that came out at the other end. The keyboard test reads what a forked child writes
 * into a pipe. Several tests end the screen's scope before they read back, so its work is over by
 * then.
 */
#include "console/terminal_devices.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/fatal_error.h"
#include "failure_of.h"

namespace beamheading {
namespace {

// Owns both ends of a pipe. An end of -1 is closed already, so a test can close one early and the
// destructor won't close that number again.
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
        // A read reports the end only once no write end is open. Left open, this one would make
        // the loop below wait forever.
        closeWrite();
        std::string all;
        char block[4096];
        for (ssize_t got; (got = ::read(ends[0], block, sizeof block)) > 0;)
            all.append(block, static_cast<std::size_t>(got));
        return all;
    }
    int ends[2] = {-1, -1};
};

TEST(TerminalScreen, OffATerminalClearsWithOneFormFeedAndBuffersUntilFlushed) {
    Pipe pipe;
    {
        TerminalScreen screen(pipe.ends[1]);
        screen.write("first\n");
        screen.clear();
        screen.write("second\n");
        screen.flush();
    }
    EXPECT_EQ(pipe.drain(), "first\n\fsecond\n");
}

// What the screen sends a terminal of `rows` rows to clear it.
std::string clearingOnATerminal(unsigned short rows) {
    int master = -1;
    int slave = -1;
    winsize size{};
    // A row count of 0 plays the terminal that doesn't know its size.
    size.ws_row = rows;
    size.ws_col = 80;
    // On failure the text returned matches no expected sequence, so the calling test fails and
    // shows it.
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return "no pseudo-terminal";
    termios settings{};
    tcgetattr(slave, &settings);
    // With output processing on, the terminal could turn each "\n" into "\r\n" on its way to the
    // master.
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the bytes as sent
    tcsetattr(slave, TCSANOW, &settings);
    {
        TerminalScreen screen(slave);
        screen.clear();
    }
    std::string sent(4096, '\0');
    // The slave is still open here, so this read would wait if the screen had sent nothing.
    const ssize_t got = ::read(master, sent.data(), sent.size());
    sent.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    ::close(slave);
    ::close(master);
    return sent;
}

TEST(TerminalScreen, OnATerminalClearsByScrollingEveryRowIntoTheScrollback) {
    // Line ends on the bottom row push each row shown into the scrollback;
    // erasing the screen would drop them in some terminals.
    EXPECT_EQ(clearingOnATerminal(5), "\x1b[5;1H\n\n\n\n\n\x1b[H");
    // A terminal that doesn't tell its size is erased and homed.
    EXPECT_EQ(clearingOnATerminal(0), "\x1b[H\x1b[2J");
}

TEST(TerminalScreen, ManyLinesAtOnceGoOutInOrderWithWhatWasWaiting) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string many(100000, 'x');
    {
        TerminalScreen screen(fileno(file));
        screen.write("first\n");
        screen.write(many);  // more than the buffer holds
        screen.write("\nlast\n");
        screen.flush();
    }
    std::rewind(file);
    // Larger than the 100,012 bytes expected, so surplus output would show up as well.
    std::string back(200000, '\0');
    back.resize(std::fread(back.data(), 1, back.size(), file));
    std::fclose(file);
    // Compared inside EXPECT_TRUE so that a failure prints the size, not a hundred thousand
    // characters.
    EXPECT_TRUE(back == "first\n" + many + "\nlast\n") << back.size() << " bytes";
}

TEST(TerminalScreen, AFailedWriteEndsTheProgramWithAMessage) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    TerminalScreen screen(full);
    // Outside failureOf, because this short text only goes into the buffer; the device refuses it
    // at the flush.
    screen.write("text\n");
    EXPECT_THAT(testing::failureOf([&] { screen.flush(); }), ::testing::HasSubstr("standard output"));
    ::close(full);
}

TEST(TerminalKeyboard, ReadsLinesLessTheirLineEndsAndALastLineWithoutOne) {
    Pipe pipe;
    const std::string typed =
        "first\r\n\nsecond, with a comma\n" + std::string(1000, 'x') + "\n" + std::string(1 << 20, 'y') + "\nlast";
    // A child does the writing because the text is over a megabyte, more than a pipe normally
    // holds: one process doing both would block before it came to read.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::size_t done = 0;
        while (done < typed.size()) {
            // A write may take only part of the text, so the loop goes on from what was accepted.
            const ssize_t written = ::write(pipe.ends[1], typed.data() + done, typed.size() - done);
            if (written <= 0) _exit(1);
            done += static_cast<std::size_t>(written);
        }
        // _exit leaves without running the exit handlers and buffer flushes the child inherited
        // from the test program.
        _exit(0);
    }
    // The parent's copy of the write end must go, or the keyboard would never see the end of the
    // input.
    pipe.closeWrite();
    TerminalKeyboard keyboard(pipe.ends[0]);
    EXPECT_FALSE(keyboard.echoesInput());
    std::string line;
    // A line of a megabyte is kept only as far as an entry can go, and one byte more.
    const std::vector<std::string> expected{
        "first", "", "second, with a comma", std::string(1000, 'x'), std::string(MAX_ENTRY_BYTES + 1, 'y'), "last"};
    // Getting "last" after the megabyte line shows that the rest of that line was dropped, not
    // handed out as further lines.
    for (const std::string& want : expected) {
        ASSERT_TRUE(keyboard.readLine(line));
        EXPECT_EQ(line, want);
    }
    EXPECT_FALSE(keyboard.readLine(line));
    // The end of the input is lasting: asking again gives the same answer.
    EXPECT_FALSE(keyboard.readLine(line));
    int status = 0;
    waitpid(writer, &status, 0);
}

}  // namespace
}  // namespace beamheading
