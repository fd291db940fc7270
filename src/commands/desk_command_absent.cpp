#include "base/fatal_error.h"
#include "desk_command.h"

namespace beamheading {

// A build without Boost.Beast and nlohmann-json has no desk.
void runDeskCommand(const CommandDevices&, const CommandLine&) {
    throw FatalError(
        "this beamheading was built without the desk:\n"
        "install libboost-dev and nlohmann-json3-dev, then build it again");
}

}  // namespace beamheading
