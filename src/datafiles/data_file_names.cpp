#include "data_file_names.h"

#include <algorithm>

#include "fatal_error.h"

namespace beamheading {

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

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
    throw FatalError(std::string("cannot open ") + std::string(file.description) + " " +
                     std::string(file.readName) + ": there is no such file in the current folder");
}

}  // namespace beamheading
