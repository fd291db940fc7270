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

}  // namespace beamheading::testing
