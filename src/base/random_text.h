#pragma once
// Secrets from the system's random source (getrandom on Linux, rand_s,
// which is RtlGenRandom, on Windows).

#include <string>

namespace beamheading {

/// `bytes` random bytes as lower-case hex digits: 16 give 128 bits in 32
/// digits. Throws FatalError when the source can't be read.
std::string randomHex(std::size_t bytes);

}  // namespace beamheading
