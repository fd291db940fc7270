#pragma once
// What --help shows: the interactive program, the commands and their
// options; and each command's own part (beamheading map --help).

#include <string>
#include <string_view>

namespace beamheading {

/// The whole help.
std::string helpText();

/// A command's own part of it: its usage, its options, the common notes.
/// The whole help for a word that names no command.
std::string helpTextOf(std::string_view command);

}  // namespace beamheading
