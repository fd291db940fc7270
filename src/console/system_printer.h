#pragma once
// The system's printer, as the program is built to reach it: on POSIX the
// printer command (command_printer.h, "lp -s" by default); on Windows the
// default printer through the print spooler, one plain-text job a listing,
// or the command the build names, if it names one.

#include <memory>
#include <string>

#include "devices.h"

namespace beamheading {

std::unique_ptr<Printer> systemPrinter(const std::string& command);

}  // namespace beamheading
