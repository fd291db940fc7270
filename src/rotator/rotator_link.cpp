/*
 * Gives the shared Hamlib daemon code its rotctld settings, for reading an address and for
 * connecting alike.
 */
#include "rotator_link.h"

namespace beamheading {

HostPort parseRotatorAddress(std::string_view text) { return parseDaemonAddress(text, ROTCTLD); }

std::unique_ptr<RotatorLink> connectToRotator(const std::string& address, double timeoutSeconds, Network& network) {
    return connectToDaemon(network, address, timeoutSeconds, ROTCTLD);
}

}  // namespace beamheading
