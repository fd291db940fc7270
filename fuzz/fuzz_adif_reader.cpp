// Fuzzes the ADIF reader with logs of any bytes, read a byte at a time and
// a block at a time: the same records and faults either way, never a crash,
// a hang or a leak, and every record has its call.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "logbook/adif.h"

namespace {

std::vector<std::string> readIn(const std::string& text, std::size_t piece) {
    std::vector<std::string> seen;
    std::size_t at = 0;
    beamheading::readAdif(
        [&](char* into, std::size_t most) {
            const std::size_t n = std::min({most, piece, text.size() - at});
            std::copy_n(text.data() + at, n, into);
            at += n;
            return n;
        },
        [&](const beamheading::QsoRecord& record) {
            if (record.call.empty()) __builtin_trap();
            seen.push_back("Q" + record.call + "|" + record.band);
        },
        [&](const beamheading::AdifFault& fault) { seen.push_back("F" + std::to_string(fault.record)); });
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (readIn(text, 1) != readIn(text, 1 << 16)) __builtin_trap();
    return 0;
}
