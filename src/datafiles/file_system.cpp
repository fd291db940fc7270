#include "file_system.h"

namespace beamheading {

std::optional<std::string> readWhole(FileSystem& files, const std::string& name) {
    const std::unique_ptr<ReadableFile> file = files.openForReading(name);
    if (!file) return std::nullopt;
    std::string bytes;
    char block[1 << 16];
    for (std::size_t got; (got = file->read(block, sizeof block)) > 0;) bytes.append(block, got);
    return bytes;
}

}  // namespace beamheading
