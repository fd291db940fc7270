/*
 * Settles which name in the data folder stands for a data file, and words the error when there is
 * none. Opening and writing both go through findSpelling, so they agree on one file. A failed open
 * ends in missingFileMessage, with the path that starterTablePath found.
 */
#include "data_file_names.h"

#include <algorithm>

#include "base/fatal_error.h"
#include "base/text_columns.h"
#include "shipped_data.h"

namespace beamheading {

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
        // A file removed since the folder was listed opens as null and falls through to the same
        // error as one that was not found.
        if (auto opened = files.openForReading(*spelling)) return {std::move(opened), std::move(*spelling)};
    }
    throw FatalError(missingFileMessage(file, starterTablePath(files)));
}

std::string starterTablePath(FileSystem& files) {
    const std::vector<std::string> places = shippedDataPaths("location.dat");
    for (const std::string& place : places) {
        if (files.kindOf(place) == EntryKind::File) return place;
    }
    // With no copy found, the last candidate is still returned, so that the message has a path to
    // show; the list must not be empty.
    return places.back();
}

std::string missingFileMessage(const DataFileName& file, std::string_view starterTable) {
    const std::string missing =
        std::string(file.description) + " (" + std::string(file.readName) + ") is not in the current folder";
    if (file.readName == STATION_FILE.readName) {
        return missing + ":\nrun beamheading and choose 9 at the main menu to enter your station";
    }
    return missing + ".\nTo begin with the starter table, copy it here:\n  " +
           copyHereCommand(std::string(starterTable)) +
           "\nor start your own at the beam menu:\n3 - Add Cities to Data Table";
}

}  // namespace beamheading
