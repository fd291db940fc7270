// beamheading: beam headings and distances from the operator's station to
// every city of the city table. This is the one place where the real screen,
// keyboard, printer and data folder are wired to the program.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "command_printer.h"
#include "menus.h"
#include "printer_command.h"
#include "real_file_system.h"
#include "terminal_devices.h"

namespace {

void reportFailure(const char* message) {
    const std::string text = std::string("beamheading: ") + message + "\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

int main() {
    // A closed pipe (the screen piped into a pager that quit, a printer
    // command that stopped reading) shows up as EPIPE on the write, and the
    // program ends with a message instead of dying silently.
    signal(SIGPIPE, SIG_IGN);

    beamheading::TerminalScreen screen(STDOUT_FILENO);
    beamheading::TerminalKeyboard keyboard(STDIN_FILENO);
    beamheading::CommandPrinter printer(PRINTER_COMMAND);
    beamheading::RealFileSystem files(".");
    beamheading::Console console{screen, keyboard, printer};
    try {
        beamheading::runProgram(console, files);
        beamheading::flushConsole(console);
        return 0;
    } catch (const beamheading::FatalError& failure) {
        try {
            beamheading::endLine(console);
            beamheading::flushConsole(console);
        } catch (const beamheading::FatalError&) {
            // The screen itself may be what failed; the message below still goes out.
        }
        reportFailure(failure.what());
        return 1;
    }
}
