// beamheading: beam headings and distances from the operator's station to
// every city of the city table. This is the one place where the real screen,
// keyboard, printer and data folder are wired to the program.

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "build_settings.h"
#include "commands/commands.h"
#include "commands/help_text.h"
#include "commands/usage_error.h"
#include "console/system_printer.h"
#include "console/terminal_devices.h"
#include "datafiles/real_file_system.h"
#include "menus/menus.h"
#include "text/ending_signals.h"
#include "text/fatal_error.h"

namespace {

// After the name and version, in the GNU form: the copyright, the licence,
// the warranty; then the terms of the data the program ships.
constexpr const char* VERSION_TERMS =
    "Copyright (C) 2026 The beamheading project\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n"
    "\n"
    "The starter city table is from GeoNames (geonames.org), CC BY 4.0;\n"
    "the map's land is from Natural Earth (naturalearthdata.com), public domain;\n"
    "the country file cty.dat is Jim Reisert AD1C's (country-files.com), MIT.\n";

constexpr std::string_view TRY_HELP = "Try 'beamheading --help' for more information.\n";

int printAndExit(const std::string& text) {
    try {
        beamheading::TerminalScreen screen{1};
        screen.write(text);
        screen.flush();
        return 0;
    } catch (const beamheading::FatalError& failure) {
        beamheading::writeStandardError(beamheading::messageLines(failure.what()));
        return 1;
    }
}

void reportFailure(const std::string& message) { beamheading::writeStandardError(beamheading::messageLines(message)); }

// What is left on the screen goes out, if it can (with a line end, when a
// dialogue's line is open), then the message; the program's exit status.
int endWithFailure(beamheading::Console& console, const std::string& message, bool endOpenLine) {
    try {
        if (endOpenLine) beamheading::endLine(console);
        beamheading::flushConsole(console);
    } catch (const std::exception&) {
        // The screen itself may be what failed; the message still goes out.
    }
    reportFailure(message);
    return 1;
}

// A command line the program can't act on: what was wrong, and where to look.
int usageFailure(const std::string& message) {
    reportFailure(message);
    beamheading::writeStandardError(TRY_HELP);
    return 2;
}

// The real devices, wired once for either face of the program. The keyboard
// and the printer are the interactive program's; the commands only write.
struct RealDevices {
    beamheading::TerminalScreen screen{1};      // standard output
    beamheading::TerminalKeyboard keyboard{0};  // standard input
    std::unique_ptr<beamheading::Printer> printer = beamheading::systemPrinter(PRINTER_COMMAND);
    beamheading::RealFileSystem files{"."};
    beamheading::Console console{screen, keyboard, *printer};
};

template <typename Work>
int runGuarded(beamheading::Console& console, bool interactive, Work work) {
    try {
        work();
        beamheading::flushConsole(console);
        return 0;
    } catch (const beamheading::UsageError& failure) {
        // Found only once the command runs (the map to a terminal).
        endWithFailure(console, failure.what(), interactive);
        beamheading::writeStandardError(TRY_HELP);
        return 2;
    } catch (const beamheading::FatalError& failure) {
        return endWithFailure(console, failure.what(), interactive);
    } catch (const std::bad_alloc&) {
        return endWithFailure(console, "out of memory; nothing that was saved is lost", interactive);
    } catch (const std::exception& failure) {
        return endWithFailure(console, std::string("internal error: ") + failure.what(), interactive);
    }
}

int runCommandLine(int argc, char** argv) {
    const std::string_view first = argv[1];
    const bool help = first == "--help" || first == "-h";
    if ((help || first == "--version") && argc > 2) {
        return usageFailure("'" + std::string(first) + "' takes nothing after it: '" + std::string(argv[2]) + "'");
    }
    if (help) return printAndExit(beamheading::helpText());
    if (first == "--version") return printAndExit(std::string("beamheading ") + PROGRAM_VERSION + "\n" + VERSION_TERMS);
    if (!beamheading::isCommandWord(first)) {
        return usageFailure("unknown command or option '" + std::string(first) + "'");
    }
    // A command's --help: its own part of the help.
    for (int i = 2; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            return printAndExit(beamheading::helpTextOf(first));
        }
    }
    beamheading::CommandLine line;
    try {
        line = beamheading::parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const beamheading::UsageError& failure) {
        return usageFailure(failure.what());
    }
    // A command's output piped into a pager or head that quits ends the
    // program quietly by SIGPIPE, as any filter ends.
    RealDevices devices;
    const char* landFile = std::getenv("BEAMHEADING_LAND_FILE");
    const char* rotator = std::getenv("BEAMHEADING_ROTATOR");
    const char* cluster = std::getenv("BEAMHEADING_CLUSTER");
    const beamheading::CommandDevices commandDevices{devices.console,
                                                     devices.files,
                                                     reportFailure,
                                                     landFile == nullptr ? "" : landFile,
                                                     rotator == nullptr ? "" : rotator,
                                                     beamheading::standardOutputIsTerminal(),
                                                     beamheading::systemClock(),
                                                     cluster == nullptr ? "" : cluster};
    return runGuarded(devices.console, false, [&] { beamheading::runCommand(commandDevices, line); });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return runCommandLine(argc, argv);

    // SIGPIPE is ignored here, for the interactive program: a closed pipe
    // (the screen piped into a pager that quit, a printer command that
    // stopped reading) then shows up as EPIPE on the write, and the program
    // ends with a message, or judges the print job, instead of dying silently.
    beamheading::ignoreBrokenPipes();
    RealDevices devices;
    return runGuarded(devices.console, true, [&] { beamheading::runProgram(devices.console, devices.files); });
}
