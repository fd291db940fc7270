// Fuzzes the record reader with city tables of any bytes, read twice: one
// byte a read, where every field takes the general path, and 64 KiB a read,
// where the fast paths take most fields. Both must give the same records or
// the same FatalError, never crash, hang or leak, and keep their bounds.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "datafiles/city_table.h"
#include "memory_file_system.h"

namespace {

struct Outcome {
    std::vector<beamheading::CityRecord> cities;
    std::string failure;
};

bool sameCity(const beamheading::CityRecord& a, const beamheading::CityRecord& b) {
    // Bit for bit: the two paths must round a number alike.
    return a.name == b.name && a.stateCountry == b.stateCountry &&
           std::bit_cast<std::uint32_t>(a.latitude) == std::bit_cast<std::uint32_t>(b.latitude) &&
           std::bit_cast<std::uint32_t>(a.longitude) == std::bit_cast<std::uint32_t>(b.longitude);
}

Outcome readTable(const std::string& bytes, std::size_t piece) {
    using namespace beamheading;
    testing::MemoryFileSystem files = testing::folderWithTable(bytes, piece);
    Outcome outcome;
    try {
        RecordReader reader = openCityTable(files);
        CityRecord city;
        while (!reader.atEnd()) {
            readCity(reader, city);
            if (city.name.size() > MAX_FIELD_BYTES || city.stateCountry.size() > MAX_FIELD_BYTES) __builtin_trap();
            outcome.cities.push_back(city);
        }
    } catch (const FatalError& failure) {
        // A fault in the table, reported with its line: what should happen.
        outcome.failure = failure.what();
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Outcome general = readTable(bytes, 1);
    const Outcome fast = readTable(bytes, 1 << 16);
    if (general.failure != fast.failure || general.cities.size() != fast.cities.size()) __builtin_trap();
    for (std::size_t i = 0; i < general.cities.size(); ++i) {
        if (!sameCity(general.cities[i], fast.cities[i])) __builtin_trap();
    }
    return 0;
}
