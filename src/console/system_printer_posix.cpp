/*
 * Makes a CommandPrinter for the given command; the caller owns it.
 */
#include "command_printer.h"
#include "system_printer.h"

namespace beamheading {

std::unique_ptr<Printer> systemPrinter(const std::string& command) { return std::make_unique<CommandPrinter>(command); }

}  // namespace beamheading
