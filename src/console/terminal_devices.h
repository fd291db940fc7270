#pragma once
// The real screen and keyboard: standard output and standard input
// (terminal_devices_posix.cpp; terminal_devices_windows.cpp, where the
// console window is written and read in UTF-16, the program's UTF-8 turned
// to and from it).
//
// The screen is buffered, on a terminal as anywhere else: it is written in
// blocks of 64 KiB, and flushed before every keyboard read, before a pause
// and at the end (the console flushes it), so that a person sees each prompt
// and a long listing costs a write per block, not per line. On a terminal
// clearScreen sends the terminal's clear-and-home sequence; anywhere else (a
// pipe, a file) it writes one form feed, so that a transcript splits into
// screens. A failed write throws FatalError.
//
// The keyboard reads whole lines; a CR before the line end is dropped. On a
// terminal the terminal's echo shows what is typed; otherwise the console
// writes each entry out (see console.h).

#include <string>

#include "devices.h"

namespace beamheading {

class TerminalScreen final : public Screen {
public:
    explicit TerminalScreen(int fd);
    void write(std::string_view text) override;
    void clear() override;
    void flush() override;

private:
    static constexpr std::size_t BLOCK_BYTES = 1 << 16;
    void writeAll(std::string_view text);

    int fd_;
    bool terminal_;
    std::string buffer_;
};

class TerminalKeyboard final : public Keyboard {
public:
    explicit TerminalKeyboard(int fd);
    bool readLine(std::string& line) override;
    bool echoesInput() const override { return terminal_; }

private:
    static constexpr std::size_t READ_BYTES = 1 << 12;
    bool fill();

    int fd_;
    bool terminal_;
    bool ended_ = false;
    std::string buffer_;
    std::size_t next_ = 0;
};

/// Writes to standard error at once; a failure is ignored (there is no
/// place left to report it).
void writeStandardError(std::string_view text);

/// True when standard output is a terminal (on Windows, a console window).
bool standardOutputIsTerminal();

/// The terminal's width in columns, when standard output is one that says
/// it; else 0.
int standardOutputColumns();

}  // namespace beamheading
