/*
 * Gathers text in a line buffer for each target and hands it to the screen or printer when the
 * buffer fills or order demands it. Prompts, clearing, flushing and ending a job empty the buffer
 * first, because they act on the device directly. Every question goes through readEntry, and the
 * numeric ones repeat until the entry parses.
 */
#include "console.h"

#include <algorithm>
#include <cmath>

#include "base/text_columns.h"
#include "entry_values.h"

namespace beamheading {

namespace {

using detail::columnOf;
using detail::lineOf;

void writeToDevice(Console& console, OutputTarget target, std::string_view bytes) {
    if (target == OutputTarget::Screen) {
        console.screen.write(bytes);
    } else {
        console.printer.write(bytes);
    }
}

// Moves bytes only and leaves the column count alone; printLongText adds to it itself.
void writeTo(Console& console, OutputTarget target, std::string_view text) {
    OutputLine& line = lineOf(console, target);
    while (!text.empty()) {
        // Handed over only when more text is waiting, so a line filled exactly stays in the
        // buffer. The loop relies on this emptying the line: with no room left, part would be 0
        // and the loop endless.
        if (line.size == OutputLine::ROOM) detail::handOverLine(console, target);
        const std::size_t part = std::min(text.size(), OutputLine::ROOM - line.size);
        std::memcpy(line.bytes + line.size, text.data(), part);
        line.size += part;
        text.remove_prefix(part);
    }
}

// The prompt, and everything before it, made visible before the keyboard is read.
void showPrompt(Console& console, std::string_view prompt) {
    printText(console, prompt);
    detail::handOverLine(console, OutputTarget::Screen);
    console.screen.flush();
}

// Reads one entry after the prompt. The entry ends the line: when the
// keyboard does not show it, the console does, so the screen reads the same.
std::string readEntry(Console& console, std::string_view prompt) {
    showPrompt(console, prompt);
    std::string entry;
    for (;;) {
        // The throw also ends the asking loops below, which would otherwise repeat forever once
        // the input is over.
        if (!console.keyboard.readLine(entry)) {
            std::string where = "an entry";
            if (!prompt.empty()) where.assign("\"").append(prompt).append("\"");
            throw FatalError("the keyboard input ended while the program was waiting for " + where);
        }
        // Written past the line buffer, which showPrompt has just emptied, so the entry follows
        // its prompt. An overlong entry is shown only up to the limit.
        if (!console.keyboard.echoesInput()) {
            // On a terminal the echo of Enter has ended the line already.
            console.screen.write(std::string_view(entry).substr(0, MAX_ENTRY_BYTES));
            console.screen.write("\n");
        }
        // Enter has moved the cursor to a new line; without this, later tabs would count from the
        // end of the prompt.
        console.screenColumn = 1;
        if (entry.size() <= MAX_ENTRY_BYTES) return entry;
        printLine(console, "That entry is too long: at most 1,000 characters, please.");
        showPrompt(console, prompt);
    }
}

}  // namespace

void detail::handOverLine(Console& console, OutputTarget target) {
    OutputLine& line = lineOf(console, target);
    // Nothing is sent for an empty line: even an empty write would make CommandPrinter start a
    // job.
    if (line.size == 0) return;
    const std::string_view bytes(line.bytes, line.size);
    // Emptied before the write, which can throw: the same bytes are then not sent again by the
    // next hand-over. The view stays good, as the storage is untouched.
    line.size = 0;
    writeToDevice(console, target, bytes);
}

void detail::printLongSpaces(Console& console, OutputTarget target, int count) {
    static constexpr std::string_view spaces =
        "                                                                                ";
    while (count > 0) {
        const int chunk = count < static_cast<int>(spaces.size()) ? count : static_cast<int>(spaces.size());
        writeTo(console, target, spaces.substr(0, static_cast<std::size_t>(chunk)));
        count -= chunk;
    }
}

void detail::printLongText(Console& console, OutputTarget target, std::string_view text) {
    writeTo(console, target, text);
    // Columns, not bytes: in UTF-8 a degree sign is two bytes but one column.
    columnOf(console, target) += columnsOf(text);
}

void printLine(Console& console, OutputTarget target, std::string_view text) {
    printText(console, target, text);
    endLine(console, target);
}

int centredColumn(std::string_view text) {
    // Halves round up: 11 columns give 34.5, so 35, the same as 10 columns. A text of 80 gives 0,
    // and from 82 on the result is negative.
    const float column = 40.0f - 0.5f * static_cast<float>(columnsOf(text));
    return static_cast<int>(std::floor(column + 0.5f));
}

void printCentred(Console& console, std::string_view text) {
    tabTo(console, centredColumn(text));
    printLine(console, text);
}

void clearScreen(Console& console) {
    detail::handOverLine(console, OutputTarget::Screen);
    console.screen.clear();
    console.screenColumn = 1;
}

void endPrintJob(Console& console) {
    // Otherwise the listing's last bytes would miss this job and open another one later.
    detail::handOverLine(console, OutputTarget::Printer);
    console.printer.endJob();
}

void flushConsole(Console& console) {
    detail::handOverLine(console, OutputTarget::Screen);
    // The printer's job stays open here; only endPrintJob ends it.
    detail::handOverLine(console, OutputTarget::Printer);
    console.screen.flush();
}

std::string askText(Console& console, std::string_view prompt) { return readEntry(console, prompt); }

float askNumber(Console& console, std::string_view prompt) {
    for (;;) {
        if (const auto number = parseNumberEntry(readEntry(console, prompt))) return *number;
        printLine(console, "Please enter one number, such as 1, -12.5 or 40.75.");
    }
}

std::pair<float, float> askNumberPair(Console& console, std::string_view prompt) {
    for (;;) {
        if (const auto pair = parseNumberPairEntry(readEntry(console, prompt))) return *pair;
        printLine(console, "Please enter degrees and minutes separated by a comma, such as 40,30.");
    }
}

void waitForEnter(Console& console) { readEntry(console, ""); }

}  // namespace beamheading
