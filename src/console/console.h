#pragma once
// The console: what every dialogue of the program is built from.
//
// The program keeps the output column itself, one for the screen and one for
// the printer (columns are numbered from 1; a column is a character, see
// text_columns.h). Printing a line end sets it back to 1, and so does ending
// an entry. The printer takes the same line-building steps as the screen.
//
// Entries: there is no input cue; an entry is read right where the prompt
// leaves the output position. When the keyboard does not echo (the input is
// a pipe or a file), each entry is written to the screen as typed, followed
// by a line end, so that the output reads as the screen would. An entry that
// does not fit what is asked is refused with a one-line message and read
// again. The end of the input, or a failing device, throws FatalError.
//
// What this library offers:
// - Console, OutputTarget and the steps every screen is built from (here)
// - the devices Screen, Keyboard and Printer (devices.h), with the real
//   TerminalScreen and TerminalKeyboard (terminal_devices.h) and
//   CommandPrinter, the print spooler (command_printer.h)
// - what an entry means: parseNumberEntry, parseNumberPairEntry (entry_values.h)
// It stands on the text base (text.h).

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/fatal_error.h"
#include "base/text_columns.h"
#include "devices.h"

namespace beamheading {

enum class OutputTarget { Screen, Printer };

// The line being built for a target: it goes to the device whole at its
// line end, or before an entry is read, the screen is cleared, the print job
// ends or the program ends (flushConsole); a line longer than the room goes
// in pieces.
struct OutputLine {
    static constexpr std::size_t ROOM = 1024;
    char bytes[ROOM];
    std::size_t size = 0;
};

struct Console {
    Screen& screen;
    Keyboard& keyboard;
    Printer& printer;
    int screenColumn = 1;
    int printerColumn = 1;
    OutputLine screenLine = {};
    OutputLine printerLine = {};
};

namespace detail {
void printLongText(Console& console, OutputTarget target, std::string_view text);
void handOverLine(Console& console, OutputTarget target);
void printLongSpaces(Console& console, OutputTarget target, int count);

inline OutputLine& lineOf(Console& console, OutputTarget target) {
    return target == OutputTarget::Screen ? console.screenLine : console.printerLine;
}
inline int& columnOf(Console& console, OutputTarget target) {
    return target == OutputTarget::Screen ? console.screenColumn : console.printerColumn;
}

}  // namespace detail

// The line-building steps run for every item of every line of a listing, so
// their common case is here, where it can be inlined.

/// Writes text that takes `columns` columns at the target's output position.
inline void printText(Console& console, OutputTarget target, std::string_view text, int columns) {
    OutputLine& line = detail::lineOf(console, target);
    if (text.size() <= OutputLine::ROOM - line.size) {
        std::memcpy(line.bytes + line.size, text.data(), text.size());
        line.size += text.size();
        detail::columnOf(console, target) += columns;
    } else {
        detail::printLongText(console, target, text);
    }
}

/// Writes text at the target's output position, leaving the line open.
inline void printText(Console& console, OutputTarget target, std::string_view text) {
    printText(console, target, text, columnsOf(text));
}

/// Writes text the program knows to be ASCII: one column a byte.
inline void printAscii(Console& console, OutputTarget target, std::string_view text) {
    printText(console, target, text, static_cast<int>(text.size()));
}

/// Ends the target's current line.
inline void endLine(Console& console, OutputTarget target) {
    OutputLine& line = detail::lineOf(console, target);
    if (line.size == OutputLine::ROOM) detail::handOverLine(console, target);
    line.bytes[line.size++] = '\n';
    detail::handOverLine(console, target);
    detail::columnOf(console, target) = 1;
}

/// A column stop: spaces up to `column`; nothing when already there; past it,
/// the line is ended and the new line is spaced out to `column`.
inline void tabTo(Console& console, OutputTarget target, int column) {
    int& current = detail::columnOf(console, target);
    if (current > column) endLine(console, target);
    if (current < column) {
        OutputLine& line = detail::lineOf(console, target);
        const auto count = static_cast<std::size_t>(column - current);
        if (count <= OutputLine::ROOM - line.size) {
            std::memset(line.bytes + line.size, ' ', count);
            line.size += count;
        } else {
            detail::printLongSpaces(console, target, column - current);
        }
        current = column;
    }
}

/// printText, then endLine.
void printLine(Console& console, OutputTarget target, std::string_view text);

/// Screen shorthands.
inline void printText(Console& console, std::string_view text) { printText(console, OutputTarget::Screen, text); }
inline void printLine(Console& console, std::string_view text) { printLine(console, OutputTarget::Screen, text); }
inline void endLine(Console& console) { endLine(console, OutputTarget::Screen); }
inline void tabTo(Console& console, int column) { tabTo(console, OutputTarget::Screen, column); }

/// The column at which printCentred starts a text: 40 - 0.5 x length,
/// rounded to nearest with halves up (35.5 gives 36).
int centredColumn(std::string_view text);
/// One line on the screen: a column stop at centredColumn, the text, a line end.
void printCentred(Console& console, std::string_view text);

/// Blanks the screen; the output position is column 1 of the top line.
void clearScreen(Console& console);

/// Ends the current print job (see Printer::endJob).
void endPrintJob(Console& console);
/// Hands every unfinished line to its device and flushes the screen.
void flushConsole(Console& console);

/// The prompt, then one entry: the whole line as typed, commas and blanks
/// included, less its line end.
std::string askText(Console& console, std::string_view prompt);
/// The prompt, then one number (Enter alone gives 0).
float askNumber(Console& console, std::string_view prompt);
/// The prompt, then two numbers separated by a comma, in the order typed
/// (one number alone gives it and 0; Enter alone gives 0 and 0).
std::pair<float, float> askNumberPair(Console& console, std::string_view prompt);
/// Holds the screen until Enter is pressed.
void waitForEnter(Console& console);

}  // namespace beamheading
