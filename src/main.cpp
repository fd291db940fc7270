// beamheading: beam headings and distances from the operator's station to
// every city of the city table. This is the one place where the real screen,
// keyboard, printer and data folder are wired to the program.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "build_settings.h"
#include "command_printer.h"
#include "menus.h"
#include "real_file_system.h"
#include "terminal_devices.h"
#include "text_columns.h"

namespace {

constexpr const char* HELP_TEXT =
    "Usage: beamheading\n"
    "\n"
    "Beam headings and distances from your station to the cities of a city\n"
    "table, on the screen or the printer. The program is driven by numbered\n"
    "menus; it takes no options but these two:\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Files, in the current folder, their names in any letter case:\n"
    "  station.dat   your station: call sign, name, address, position\n"
    "  location.dat  the city table: name, state or country, position\n"
    "\n"
    "Exit status: 0 after \"99\" at the main menu; 1 when something failed\n"
    "(a data file, the screen, the keyboard input, the printer), with a\n"
    "message on standard error; 2 for an unknown option.\n"
    "See beamheading(1).\n";

// The two options every Unix program answers; anything else is refused.
// Without options the program is the interactive program, nothing else.
int printAndExit(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "beamheading: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

int answerOptions(int argc, char** argv) {
    const std::string option = argv[1];
    if (argc == 2 && option == "--help") return printAndExit(HELP_TEXT);
    if (argc == 2 && option == "--version") return printAndExit(std::string("beamheading ") + PROGRAM_VERSION + "\n");
    std::fputs("Usage: beamheading [--help | --version]\n", stderr);
    return 2;
}

// Each line of the message on standard error, with any control character
// from a data file shown as "?", as the listing shows it.
void reportFailure(const std::string& message) {
    std::string text;
    for (std::size_t start = 0;;) {
        const std::size_t end = message.find('\n', start);
        text += "beamheading: " + beamheading::printableText(std::string_view(message).substr(start, end - start)) + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
}

// What is left on the screen goes out, if it can, then the message; the
// program's exit status.
int endWithFailure(beamheading::Console& console, const std::string& message) {
    try {
        beamheading::endLine(console);
        beamheading::flushConsole(console);
    } catch (const std::exception&) {
        // The screen itself may be what failed; the message still goes out.
    }
    reportFailure(message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return answerOptions(argc, argv);

    // SIGPIPE is ignored here, for the whole program: a closed pipe (the
    // screen piped into a pager that quit, a printer command that stopped
    // reading) then shows up as EPIPE on the write, and the program ends
    // with a message, or judges the print job, instead of dying silently.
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
        return endWithFailure(console, failure.what());
    } catch (const std::bad_alloc&) {
        return endWithFailure(console, "out of memory; nothing that was saved is lost");
    } catch (const std::exception& failure) {
        return endWithFailure(console, std::string("internal error: ") + failure.what());
    }
}
