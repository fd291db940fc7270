/*
 * Reads a named file into memory in blocks of 64 KiB, up to a limit the caller sets.
 */
#include "file_system.h"

#include "base/fatal_error.h"

namespace beamheading {

std::optional<std::string> readWhole(FileReader& files, const std::string& name, std::size_t most) {
    const std::unique_ptr<ReadableFile> file = files.openForReading(name);
    if (!file) return std::nullopt;
    std::string bytes;
    char block[1 << 16];
    for (std::size_t got; (got = file->read(block, sizeof block)) > 0;) {
        // Checked before the append, so a file of exactly `most` bytes passes; the message rounds
        // the limit down to whole MiB.
        if (bytes.size() + got > most) {
            throw FatalError(name + " is larger than " + std::to_string(most >> 20) +
                             " MiB, far more than it should hold: check that it is the right file");
        }
        bytes.append(block, got);
    }
    return bytes;
}

}  // namespace beamheading
