#pragma once
// What a failure said, for tests of failures.

#include <string>

#include "base/fatal_error.h"

namespace beamheading::testing {

/// The message of the `Failure` (a FatalError unless named) that `action`
/// throws, or "no failure".
template <typename Failure = FatalError, typename Action>
std::string failureOf(Action&& action) {
    try {
        action();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "no failure";
}

/// Standard error's message lines as one text, each "beamheading: " after a
/// line end taken out: what a message says, however it was broken to fit 80
/// columns.
inline std::string asOneLine(const std::string& text) {
    const std::string broken = "\nbeamheading: ";
    std::string joined;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(broken, from)) != std::string::npos; from = at + broken.size()) {
        joined.append(text, from, at - from).append(1, ' ');
    }
    return joined.append(text, from, std::string::npos);
}

}  // namespace beamheading::testing
