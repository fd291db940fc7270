#pragma once
// The three devices the program talks through: the screen, the keyboard and
// the line printer. Each is a small interface with one real implementation
// (terminal_devices.h, command_printer.h) and in-memory doubles for tests.
// A device that fails throws FatalError naming itself.

#include <string>
#include <string_view>

namespace beamheading {

struct Screen {
    virtual ~Screen() = default;
    /// Writes text at the cursor. A "\n" ends the line.
    virtual void write(std::string_view text) = 0;
    /// Blanks the screen and homes the cursor.
    virtual void clear() = 0;
    /// Makes everything written so far visible (before a keyboard read, at the end).
    virtual void flush() = 0;
};

/// The longest entry the program takes; a keyboard keeps at most one byte
/// more of a line, so that a longer entry can be told and refused, and
/// drops the rest, so that memory stays small whatever comes in.
inline constexpr std::size_t MAX_ENTRY_BYTES = 1000;

struct Keyboard {
    virtual ~Keyboard() = default;
    /// Reads one entry, without its line end, cut at MAX_ENTRY_BYTES + 1
    /// bytes. False when the input has ended.
    virtual bool readLine(std::string& line) = 0;
    /// True when the device shows what is typed itself (a terminal's echo);
    /// otherwise the console writes each entry to the screen.
    virtual bool echoesInput() const = 0;
};

struct Printer {
    virtual ~Printer() = default;
    /// Writes text to the current print job, starting one if none is open.
    virtual void write(std::string_view text) = 0;
    /// Closes the current print job, if any, and checks that it was printed.
    virtual void endJob() = 0;
};

}  // namespace beamheading
