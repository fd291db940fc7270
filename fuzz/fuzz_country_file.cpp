// Fuzzes the country file's reader and the call matching with files of any
// bytes: entities or a FatalError naming the line, never a crash, a hang or
// a leak; every call of the input then finds an entity or none.

#include <cstdint>
#include <string>

#include "country/call_lookup.h"
#include "text/fatal_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace beamheading;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const CountryFile file = parseCountryFile(text, "cty.dat");
        if (file.entities.empty()) __builtin_trap();
        // Every word of the input as a call, and a few portable forms.
        for (std::size_t at = 0; at < text.size() && at < 4096;) {
            const std::size_t end = text.find_first_of(" ,;:\n", at);
            const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            for (const std::string& call : {word, word + "/P", "W1AW/" + word, word + "/MM"}) {
                const CallEntity found = entityOfCall(file, call);
                if (found.entity != nullptr && (found.entity < file.entities.data() ||
                                                found.entity >= file.entities.data() + file.entities.size())) {
                    __builtin_trap();
                }
            }
            if (end == std::string::npos) break;
            at = end + 1;
        }
    } catch (const FatalError&) {
        // A fault of the file, named with its line: what should happen.
    }
    return 0;
}
