// Fuzzes the country file's reader, the call matching and the reports that
// print an entity, with files of any bytes (fuzz/country_file.dict holds its
// tokens): entities or a FatalError naming the line, never a crash, a hang
// or a leak; every call of the input then finds an entity or none, and the
// chart of every entity is written in every layout without a control byte.

#include <cstdint>
#include <string>

#include "base/fatal_error.h"
#include "commands/commands.h"
#include "commands/usage_error.h"
#include "console_doubles.h"
#include "country/call_lookup.h"
#include "memory_file_system.h"

namespace {

// The reports of call and dxcc on the file, as the program writes them.
void writeReports(const std::string& text, const std::string& call) {
    using namespace beamheading;
    testing::MemoryFileSystem files;
    files.files["station.dat"] = "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n";
    files.files["cty.dat"] = text;
    const std::vector<std::vector<std::string_view>> commands{
        {"dxcc", "--all", "--long-path", "--locator", "--sun=2026-12-22"},
        {"dxcc", "--csv", "--sun=2026-06-21"},
        {"call", call, "--km", "--long-path"},
        {"call", call, "--csv"}};
    for (const std::vector<std::string_view>& words : commands) {
        testing::TestConsole t;
        try {
            runCommand({t.console, files, {}, ""}, parseCommandLine(words));
        } catch (const FatalError&) {
            // A call of no entity: said, as it should be.
        } catch (const UsageError&) {
            // A prefix too long to make a call sign of: refused as typed.
        }
        for (const char c : t.screen.transcript) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\r' && c != '\f') __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace beamheading;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const CountryFile file = parseCountryFile(text, "cty.dat");
        if (file.entities.empty()) __builtin_trap();
        writeReports(text, file.entities.front().primaryPrefix + "1A");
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
