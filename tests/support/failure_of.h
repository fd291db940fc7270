#pragma once
// What a FatalError said, for tests of failures.

#include <string>

#include "fatal_error.h"

namespace beamheading::testing {

/// The message of the FatalError that `action` throws, or "no failure".
template <typename Action>
std::string failureOf(Action&& action) {
    try {
        action();
    } catch (const FatalError& failure) {
        return failure.what();
    }
    return "no failure";
}

}  // namespace beamheading::testing
