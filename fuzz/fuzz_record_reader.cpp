// Fuzzes the record reader with city tables of any bytes: it must give
// records or a FatalError, never crash, hang or leak, and keep its bounds.

#include <cstdint>
#include <string>

#include "city_table.h"
#include "memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace beamheading;
    if (size == 0) return 0;
    testing::MemoryFileSystem files;
    // The first byte picks how the file comes in: in small pieces, which
    // cross the reader's block boundaries, or in large ones.
    files.readPiece = data[0] % 2 ? 7 : 1 << 16;
    files.files["LOCATION.DAT"] = std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        RecordReader reader = openCityTable(files);
        CityRecord city;
        while (!reader.atEnd()) {
            readCity(reader, city);
            if (city.name.size() > MAX_FIELD_BYTES || city.stateCountry.size() > MAX_FIELD_BYTES) __builtin_trap();
        }
    } catch (const FatalError&) {
        // A fault in the table, reported with its line: what should happen.
    }
    return 0;
}
