// beamheading: beam headings and distances from the operator's station to
// every city of the city table. This is the one place where the real screen,
// keyboard, printer, data folder and clock are wired to the program's two
// faces: the menus, and with arguments the command line.

#include <memory>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/ending_signals.h"
#include "build_settings.h"
#include "commands/program_entry.h"
#include "console/guarded_run.h"
#include "console/system_printer.h"
#include "console/terminal_devices.h"
#include "datafiles/real_file_system.h"
#include "menus/menus.h"
#include "net/tcp_connection.h"

namespace {

// The keyboard and the printer are the interactive program's; the commands
// only write.
struct RealDevices {
    beamheading::TerminalScreen screen{1};      // standard output
    beamheading::TerminalKeyboard keyboard{0};  // standard input
    std::unique_ptr<beamheading::Printer> printer = beamheading::systemPrinter(PRINTER_COMMAND);
    beamheading::RealFileSystem files{"."};
    beamheading::Console console{screen, keyboard, *printer};
};

}  // namespace

int main(int argc, char** argv) {
    beamheading::ignoreFileSizeLimitSignal();
    if (argc > 1) {
        RealDevices devices;
        const std::vector<std::string_view> words(argv + 1, argv + argc);
        return beamheading::runCommandLine(words, devices.console, devices.files, beamheading::systemClock(),
                                           beamheading::systemNetwork());
    }
    // SIGPIPE is ignored here, for the interactive program: a closed pipe
    // (the screen piped into a pager that quit, a printer command that
    // stopped reading) then shows up as EPIPE on the write, and the program
    // ends with a message, or judges the print job, instead of dying silently.
    beamheading::ignoreBrokenPipes();
    RealDevices devices;
    return beamheading::runGuarded(devices.console, true,
                                   [&] { beamheading::runProgram(devices.console, devices.files); });
}
