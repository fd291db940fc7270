#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "terminal_devices.h"

namespace beamheading {

TerminalScreen::TerminalScreen(int fd) : fd_(fd), terminal_(isatty(fd) == 1) { buffer_.reserve(BLOCK_BYTES); }

void TerminalScreen::clear() {
    if (!terminal_) {
        write("\f");
        return;
    }
    // Erasing the screen (ESC [2J) drops what was on it in some terminals
    // (xterm) instead of keeping it in the scrollback. Line ends on the
    // bottom row scroll every row up into the scrollback in all of them,
    // and leave the screen blank; then the cursor goes home.
    winsize size{};
    const int rows = ::ioctl(fd_, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
    if (rows > 0) {
        write("\x1b[" + std::to_string(rows) + ";1H" + std::string(static_cast<std::size_t>(rows), '\n') + "\x1b[H");
    } else {
        write("\x1b[H\x1b[2J");
    }
    flush();
}

void TerminalScreen::writeAll(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // Once an ending signal is noted (a stream's Ctrl-C), a screen that
        // takes nothing (a paused terminal, a pipe nobody reads) is not
        // waited on: the program has something to undo before it ends.
        std::size_t most = text.size() - done;
        if (notedEndingSignal() != 0) {
            pollfd ready{fd_, POLLOUT, 0};
            if (::poll(&ready, 1, 0) <= 0 || (ready.revents & POLLOUT) == 0) throw WaitInterrupted();
            most = std::min<std::size_t>(most, PIPE_BUF);  // what a writable pipe takes without a wait
        }
        const ssize_t written = ::write(fd_, text.data() + done, most);
        if (written < 0 && errno == EINTR) {
            if (notedEndingSignal() != 0) throw WaitInterrupted();
            continue;
        }
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            throw FatalError(std::string("cannot write to the screen (standard output): ") + systemErrorText(error));
        }
        done += static_cast<std::size_t>(written);
    }
}

TerminalKeyboard::TerminalKeyboard(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}

bool TerminalKeyboard::fill() {
    if (ended_) return false;
    buffer_.erase(0, next_);
    next_ = 0;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + READ_BYTES);
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.data() + old, READ_BYTES);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        const int error = errno;
        buffer_.resize(old);
        throw FatalError(std::string("cannot read the keyboard (standard input): ") + systemErrorText(error));
    }
    buffer_.resize(old + static_cast<std::size_t>(got));
    if (got == 0) ended_ = true;
    return got > 0;
}

void writeStandardError(std::string_view text) {
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
}

bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

int standardOutputColumns() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

}  // namespace beamheading
