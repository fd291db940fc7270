#include "program_entry.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "build_settings.h"
#include "commands.h"
#include "console/guarded_run.h"
#include "console/terminal_devices.h"
#include "help_text.h"
#include "usage_error.h"

namespace beamheading {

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

void reportFailure(const std::string& message) { writeStandardError(messageLines(message)); }

// A command line the program can't act on: what was wrong, and where to look.
int usageFailure(const std::string& message) {
    reportFailure(message);
    writeStandardError(TRY_HELP);
    return 2;
}

int printText(Console& console, const std::string& text) {
    return runGuarded(console, false, [&] { console.screen.write(text); });
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

bool isHelp(std::string_view word) { return word == "--help" || word == "-h"; }

// The daemons' variables set but empty: each stands for its default, which
// --verbose says.
std::vector<std::string> emptyVariables() {
    std::vector<std::string> empty;
    for (const char* name : {"BEAMHEADING_ROTATOR", "BEAMHEADING_RIG", "BEAMHEADING_LOG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value == '\0') empty.emplace_back(name);
    }
    return empty;
}

}  // namespace

int runCommandLine(std::span<const std::string_view> words, Console& console, FileSystem& files, Clock& clock,
                   Network& network) {
    const std::string_view first = words.front();
    // --help and --version answer whatever follows them, as a command's --help does.
    if (isHelp(first)) return printText(console, helpText());
    if (first == "--version") {
        return printText(console, std::string("beamheading ") + PROGRAM_VERSION + "\n" + VERSION_TERMS);
    }
    if (!isCommandWord(first)) return usageFailure("unknown command or option '" + std::string(first) + "'");
    // A command's --help: its own part of the help; an option no command
    // knows is a fault first, as it is before the command.
    for (std::size_t i = 1; i < words.size() && words[i] != "--"; ++i) {
        if (!isHelp(words[i])) continue;
        if (const std::optional<std::string> unknown = unknownOptionIn(words.subspan(1, i - 1)))
            return usageFailure("unknown option '" + *unknown + "'");
        return printText(console, helpTextOf(first));
    }
    CommandLine line;
    try {
        line = parseCommandLine(std::vector<std::string_view>(words.begin(), words.end()));
    } catch (const UsageError& failure) {
        return usageFailure(failure.what());
    }
    // A command's output piped into a pager or head that quits ends the
    // program quietly by SIGPIPE, as any filter ends.
    const CommandDevices devices{console,
                                 files,
                                 reportFailure,
                                 environment("BEAMHEADING_LAND_FILE"),
                                 environment("BEAMHEADING_ROTATOR"),
                                 standardOutputIsTerminal(),
                                 clock,
                                 environment("BEAMHEADING_CLUSTER"),
                                 environment("BEAMHEADING_RIG"),
                                 network,
                                 standardOutputColumns(),
                                 emptyVariables(),
                                 environment("BEAMHEADING_LOG")};
    bool usage = false;
    const int status = runGuarded(console, false, [&] {
        try {
            runCommand(devices, line);
        } catch (const UsageError& failure) {
            // Found only once the command runs (the map to a terminal).
            usage = true;
            throw FatalError(failure.what());
        }
    });
    if (usage) writeStandardError(TRY_HELP);
    return usage ? 2 : status;
}

}  // namespace beamheading
