#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "base/fatal_error.h"
#include "base/wide_text_windows.h"
#include "terminal_devices.h"

namespace beamheading {

namespace {

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// Writes all of `text`: to a console window in UTF-16 (whole texts are
// written at a time, so no character is ever cut in two), anywhere else as
// it is. False when a write failed.
bool writeTo(HANDLE out, bool console, std::string_view text) {
    if (console) {
        const std::wstring wide = wideOf(text);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD written = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 1 << 14));
            if (!WriteConsoleW(out, wide.data() + done, want, &written, nullptr) || written == 0) return false;
            done += written;
        }
        return true;
    }
    for (std::size_t done = 0; done < text.size();) {
        DWORD written = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 30));
        if (!WriteFile(out, text.data() + done, want, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

[[noreturn]] void failToWrite(DWORD error) {
    throw FatalError("cannot write to the screen (standard output): " + systemErrorText(error));
}

}  // namespace

TerminalScreen::TerminalScreen(int fd) : fd_(fd), terminal_(isConsole(handleOf(fd))) { buffer_.reserve(BLOCK_BYTES); }

void TerminalScreen::clear() {
    if (!terminal_) {
        write("\f");
        return;
    }
    // As on a terminal: line ends on the bottom row scroll every row of the
    // window up into the console's history and leave it blank; then the
    // cursor goes to the window's top.
    const HANDLE console = handleOf(fd_);
    CONSOLE_SCREEN_BUFFER_INFO shown{};
    if (!GetConsoleScreenBufferInfo(console, &shown)) failToWrite(GetLastError());
    const int rows = shown.srWindow.Bottom - shown.srWindow.Top + 1;
    SetConsoleCursorPosition(console, COORD{0, static_cast<SHORT>(shown.dwSize.Y - 1)});
    write(std::string(static_cast<std::size_t>(rows), '\n'));
    flush();
    if (!GetConsoleScreenBufferInfo(console, &shown)) failToWrite(GetLastError());
    SetConsoleCursorPosition(console, COORD{0, shown.srWindow.Top});
}

void TerminalScreen::writeAll(std::string_view text) {
    if (!writeTo(handleOf(fd_), terminal_, text)) failToWrite(GetLastError());
}

TerminalKeyboard::TerminalKeyboard(int fd) : fd_(fd), terminal_(isConsole(handleOf(fd))) {}

bool TerminalKeyboard::fill() {
    if (ended_) return false;
    buffer_.erase(0, next_);
    next_ = 0;
    const HANDLE in = handleOf(fd_);
    const std::size_t old = buffer_.size();
    if (terminal_) {
        // The console's own line editing and echo; a line that starts with
        // Ctrl-Z ends the input, as it does for Windows' own programs.
        wchar_t typed[READ_BYTES / 4];
        DWORD got = 0;
        if (!ReadConsoleW(in, typed, static_cast<DWORD>(std::size(typed)), &got, nullptr))
            throw FatalError("cannot read the keyboard (standard input): " + systemErrorText(GetLastError()));
        if (got == 0 || typed[0] == L'\x1a') {
            ended_ = true;
            return false;
        }
        buffer_ += utf8Of(std::wstring_view(typed, got));
        return true;
    }
    buffer_.resize(old + READ_BYTES);
    DWORD got = 0;
    if (!ReadFile(in, buffer_.data() + old, READ_BYTES, &got, nullptr) && GetLastError() != ERROR_BROKEN_PIPE) {
        const DWORD error = GetLastError();
        buffer_.resize(old);
        throw FatalError("cannot read the keyboard (standard input): " + systemErrorText(error));
    }
    buffer_.resize(old + got);
    if (got == 0) ended_ = true;
    return got > 0;
}

void writeStandardError(std::string_view text) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    writeTo(error, isConsole(error), text);
}

bool standardOutputIsTerminal() { return isConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

int standardOutputColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

}  // namespace beamheading
