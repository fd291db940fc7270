#pragma once
// A command of the command line run on in-memory files: the lines it left on
// the screen, and (when asked) the notes it gave on standard error.

#include <string>
#include <string_view>
#include <vector>

#include "commands/commands.h"
#include "console_doubles.h"
#include "memory_file_system.h"

namespace beamheading::testing {

inline std::vector<std::string> linesOf(MemoryFileSystem& files, std::vector<std::string_view> words,
                                        std::vector<std::string>* notes = nullptr) {
    TestConsole t;
    const CommandDevices devices{t.console, files,
                                 [&](const std::string& note) {
                                     if (notes) notes->push_back(note);
                                 },
                                 ""};
    runCommand(devices, parseCommandLine(words));
    return t.screen.current();
}

}  // namespace beamheading::testing
