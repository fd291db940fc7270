#pragma once
// The one way the program reports a failure: a FatalError carries a message
// that names what failed (the file and line, the device, the entry). It is
// thrown where the failure is found and caught only in main(), which writes
// the message to standard error and ends the program with a non-zero status.
// Every file is closed by its owner's destructor on the way out.

#include <stdexcept>
#include <string>
#include <string_view>

namespace beamheading {

struct FatalError : std::runtime_error {
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

/// A message as it goes to standard error: each of its lines led by
/// "beamheading: " and ended, a control character from a data file in it
/// shown as "?", as the listing shows it.
std::string messageLines(std::string_view message);

/// The system's text for an errno value ("Connection refused"), safe to ask
/// from any thread (the feed's and the daemons' threads ask it too).
std::string systemErrorText(int error);

}  // namespace beamheading
