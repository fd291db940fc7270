#include "data_file_names.h"

#include <unistd.h>

#include <algorithm>

#include "build_settings.h"
#include "fatal_error.h"
#include "text_columns.h"

namespace beamheading {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace

std::optional<std::string> findSpelling(FileSystem& files, const DataFileName& file) {
    std::optional<std::string> chosen;
    for (std::string& name : files.listNames()) {
        if (sameIgnoringCase(name, file.readName) && (!chosen || name < *chosen)) chosen = std::move(name);
    }
    return chosen;
}

std::string spellingForWriting(FileSystem& files, const DataFileName& file) {
    if (auto existing = findSpelling(files, file)) return *existing;
    return std::string(file.newName);
}

OpenedDataFile openDataFile(FileSystem& files, const DataFileName& file) {
    if (auto spelling = findSpelling(files, file)) {
        if (auto opened = files.openForReading(*spelling)) return {std::move(opened), std::move(*spelling)};
    }
    throw FatalError(missingFileMessage(file));
}

std::string missingFileMessage(const DataFileName& file) {
    const std::string missing =
        std::string(file.description) + " (" + std::string(file.readName) + ") is not in the current folder";
    if (file.readName == STATION_FILE.readName) {
        return missing + ":\nrun beamheading and choose 9 at the main menu to enter your station";
    }
    // The starter table where it is installed, or else in the source tree
    // the program was built from.
    const std::string installed = std::string(INSTALLED_DATA_DIR) + "/location.dat";
    const std::string starter = ::access(installed.c_str(), R_OK) == 0 ? installed : std::string(SOURCE_DATA_DIR) + "/location.dat";
    return missing + ".\nTo begin with the starter table, copy it here:\n  cp " + starter +
           " .\nor run beamheading and choose 3 in the beam menu to start your own.";
}

}  // namespace beamheading
