#include "terminal_devices.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "text/fatal_error.h"

namespace beamheading {

namespace {

constexpr std::size_t SCREEN_BUFFER_BYTES = 1 << 16;
constexpr std::size_t KEYBOARD_READ_BYTES = 1 << 12;

}  // namespace

TerminalScreen::TerminalScreen(int fd) : fd_(fd), terminal_(isatty(fd) == 1) { buffer_.reserve(SCREEN_BUFFER_BYTES); }

void TerminalScreen::write(std::string_view text) {
    // On a terminal too the screen goes out in blocks: when the block is
    // full, and whenever the console flushes (before the keyboard is read,
    // before a pause, at the end), so that a person sees every prompt.
    buffer_.append(text);
    if (buffer_.size() >= SCREEN_BUFFER_BYTES) flush();
}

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

void TerminalScreen::flush() {
    try {
        writeAll(buffer_);
    } catch (const FatalError&) {
        buffer_.clear();  // never written twice
        throw;
    }
    buffer_.clear();
}

void TerminalScreen::writeAll(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd_, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            throw FatalError(std::string("cannot write to the screen (standard output): ") + std::strerror(error));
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
    buffer_.resize(old + KEYBOARD_READ_BYTES);
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.data() + old, KEYBOARD_READ_BYTES);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        const int error = errno;
        buffer_.resize(old);
        throw FatalError(std::string("cannot read the keyboard (standard input): ") + std::strerror(error));
    }
    buffer_.resize(old + static_cast<std::size_t>(got));
    if (got == 0) ended_ = true;
    return got > 0;
}

bool TerminalKeyboard::readLine(std::string& line) {
    // The line is gathered block by block; beyond MAX_ENTRY_BYTES + 1 bytes
    // the rest of it is read and dropped.
    line.clear();
    bool any = false;
    for (;;) {
        if (next_ == buffer_.size() && !fill()) break;
        any = true;
        const std::size_t end = buffer_.find('\n', next_);
        const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
        const std::size_t room = MAX_ENTRY_BYTES + 1 - std::min(line.size(), MAX_ENTRY_BYTES + 1);
        line.append(buffer_, next_, std::min(stop - next_, room));
        next_ = stop;
        if (end != std::string::npos) {
            ++next_;
            break;
        }
    }
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace beamheading
