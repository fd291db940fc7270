// beamheading: beam headings and distances from the operator's station to
// every city of the city table. This is the one place where the real screen,
// keyboard, printer and data folder are wired to the program.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "build_settings.h"
#include "command_printer.h"
#include "commands.h"
#include "help_text.h"
#include "land_outlines.h"
#include "map.h"
#include "menus.h"
#include "real_file_system.h"
#include "terminal_devices.h"
#include "text_columns.h"
#include "usage_error.h"

namespace {

constexpr const char* LAND_FILE = "land.dat";

// After the name and version, in the GNU form: the copyright, the licence,
// the warranty; then the terms of the data the program ships.
constexpr const char* VERSION_TERMS =
    "Copyright (C) 2026 The beamheading project\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n"
    "\n"
    "The starter city table is from GeoNames (geonames.org), CC BY 4.0;\n"
    "the map's land is from Natural Earth (naturalearthdata.com), public domain.\n";

int printAndExit(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "beamheading: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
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
    const std::string_view hint = "Try 'beamheading --help' for more information.\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, hint.data(), hint.size());
    return 2;
}

// The real devices, wired once for either face of the program. The keyboard
// and the printer are the interactive program's; the commands only write.
struct RealDevices {
    beamheading::TerminalScreen screen{STDOUT_FILENO};
    beamheading::TerminalKeyboard keyboard{STDIN_FILENO};
    beamheading::CommandPrinter printer{PRINTER_COMMAND};
    beamheading::RealFileSystem files{"."};
    beamheading::Console console{screen, keyboard, printer};
};

template <typename Work>
int runGuarded(beamheading::Console& console, bool interactive, Work work) {
    try {
        work();
        beamheading::flushConsole(console);
        return 0;
    } catch (const beamheading::FatalError& failure) {
        return endWithFailure(console, failure.what(), interactive);
    } catch (const std::bad_alloc&) {
        return endWithFailure(console, "out of memory; nothing that was saved is lost", interactive);
    } catch (const std::exception& failure) {
        return endWithFailure(console, std::string("internal error: ") + failure.what(), interactive);
    }
}

// The land outlines for the map: the file $BEAMHEADING_LAND_FILE names, or
// the installed copy, or the source tree's. Without one the map is drawn
// without land, and a line on standard error says so.
std::optional<beamheading::LandOutlines> loadLand() {
    std::vector<std::filesystem::path> candidates;
    if (const char* named = std::getenv("BEAMHEADING_LAND_FILE"); named != nullptr && *named != '\0') {
        candidates.emplace_back(named);
    } else {
        candidates = {std::filesystem::path(INSTALLED_DATA_DIR) / LAND_FILE,
                      std::filesystem::path(SOURCE_DATA_DIR) / LAND_FILE};
    }
    for (const std::filesystem::path& path : candidates) {
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored)) continue;
        beamheading::RealFileSystem folder(path.parent_path().string());
        const std::unique_ptr<beamheading::ReadableFile> file = folder.openForReading(path.filename().string());
        std::string text;
        char block[1 << 16];
        for (std::size_t got; (got = file->read(block, sizeof block)) > 0;) text.append(block, got);
        return beamheading::parseLandOutlines(text, path.string());
    }
    std::string looked;
    for (const std::filesystem::path& path : candidates) looked += "\n  " + path.string();
    reportFailure("no land outlines found; the map is drawn without land. Looked for:" + looked);
    return std::nullopt;
}

// The folder and name of the file -o names; a fault before any work is done.
std::pair<std::filesystem::path, std::string> mapDestination(const std::string& outputFile) {
    const std::filesystem::path path(outputFile);
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ignored;
    if (!path.has_filename() || std::filesystem::is_directory(path, ignored)) {
        throw beamheading::FatalError("-o " + outputFile + " is a folder: give the map a file name");
    }
    if (!std::filesystem::is_directory(parent, ignored)) {
        throw beamheading::FatalError("cannot write the map to " + outputFile + ": there is no folder " +
                                      parent.string() + "; make it first");
    }
    return {parent, path.filename().string()};
}

// The map goes to standard output, or replaces the file -o names in one step
// (a map that fails half way never leaves half a file).
void drawMap(RealDevices& devices, const beamheading::CommandLine& line) {
    std::optional<std::pair<std::filesystem::path, std::string>> destination;
    if (!line.outputFile.empty()) destination = mapDestination(line.outputFile);
    const std::optional<beamheading::LandOutlines> land = loadLand();
    const std::string svg = beamheading::makeBeamMap(devices.files, line, land ? &*land : nullptr);
    if (!destination) {
        devices.screen.write(svg);
        devices.screen.flush();
        return;
    }
    beamheading::RealFileSystem folder(destination->first.string());
    folder.replaceWhole(destination->second, svg);
}

int runCommandLine(int argc, char** argv) {
    const std::string_view first = argv[1];
    if (argc == 2 && first == "--help") return printAndExit(beamheading::HELP_TEXT);
    if (argc == 2 && first == "--version") return printAndExit(std::string("beamheading ") + PROGRAM_VERSION + "\n" + VERSION_TERMS);
    if (!beamheading::isCommandWord(first)) {
        return usageFailure("unknown command or option '" + std::string(first) + "'");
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
    if (line.command == beamheading::Command::Map) {
        return runGuarded(devices.console, false, [&] { drawMap(devices, line); });
    }
    return runGuarded(devices.console, false, [&] { beamheading::runCommand(devices.console, devices.files, line); });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return runCommandLine(argc, argv);

    // SIGPIPE is ignored here, for the interactive program: a closed pipe
    // (the screen piped into a pager that quit, a printer command that
    // stopped reading) then shows up as EPIPE on the write, and the program
    // ends with a message, or judges the print job, instead of dying silently.
    signal(SIGPIPE, SIG_IGN);
    RealDevices devices;
    return runGuarded(devices.console, true, [&] { beamheading::runProgram(devices.console, devices.files); });
}
