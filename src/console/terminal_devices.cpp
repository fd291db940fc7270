#include "terminal_devices.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fatal_error.h"

namespace beamheading {

namespace {

constexpr std::size_t kScreenBufferBytes = 1 << 16;
constexpr std::size_t kKeyboardReadBytes = 1 << 12;

}  // namespace

TerminalScreen::TerminalScreen(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {
    buffer_.reserve(kScreenBufferBytes);
}

void TerminalScreen::write(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kScreenBufferBytes ||
        (terminal_ && text.find('\n') != std::string_view::npos)) {
        flush();
    }
}

void TerminalScreen::clear() {
    write(terminal_ ? std::string_view("\x1b[H\x1b[2J") : std::string_view("\f"));
    if (terminal_) flush();
}

void TerminalScreen::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            buffer_.clear();  // never written twice
            throw FatalError(std::string("cannot write to the screen (standard output): ") +
                             std::strerror(error));
        }
        done += static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

TerminalKeyboard::TerminalKeyboard(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}

bool TerminalKeyboard::fill() {
    if (ended_) return false;
    if (next_ > 0) {
        buffer_.erase(0, next_);
        next_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + kKeyboardReadBytes);
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.data() + old, kKeyboardReadBytes);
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
    std::size_t searchFrom = next_;
    for (;;) {
        const std::size_t end = buffer_.find('\n', searchFrom);
        if (end != std::string::npos) {
            line.assign(buffer_, next_, end - next_);
            next_ = end + 1;
            break;
        }
        searchFrom = buffer_.size() - next_;  // fill() moves the unread part to the front
        if (!fill()) {
            if (buffer_.size() == next_) return false;
            line.assign(buffer_, next_, std::string::npos);  // a last line with no line end
            next_ = buffer_.size();
            break;
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

}  // namespace beamheading
