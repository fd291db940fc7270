/*
 * Finds the country file and parses it. The candidate places are put in order of preference, and
 * the first that yields text is used; a fault in that text throws and doesn't lead on to the next
 * place.
 */
#include "country_source.h"

#include <algorithm>
#include <vector>

#include "base/fatal_error.h"
#include "base/text_columns.h"
#include "datafiles/data_file_names.h"
#include "datafiles/shipped_data.h"

namespace beamheading {

namespace {

constexpr DataFileName COUNTRY_FILE{"cty.dat", "cty.dat", "the country file"};

std::vector<std::string> countryFilePlaces(FileSystem& files, const std::string& asked) {
    // A file asked for is the only place, so that a mistyped name is never quietly replaced by
    // another copy.
    if (!asked.empty()) return {asked};
    std::vector<std::string> places;
    if (const std::optional<std::string> here = findSpelling(files, COUNTRY_FILE)) places.push_back(*here);
    places.push_back(DEBIAN_COUNTRY_FILE);
    for (std::string& shipped : shippedDataPaths("cty.dat")) places.push_back(std::move(shipped));
    return places;
}

}  // namespace

CountryFile loadCountryFile(FileSystem& files, const std::string& asked, bool verbose,
                            const std::function<void(const std::string&)>& note) {
    if (!asked.empty()) {
        // Asked before reading, so that a folder or device gets a message of its own; a missing
        // file passes here and is reported by the loop below.
        const EntryKind kind = files.kindOf(asked);
        if (kind == EntryKind::Folder || kind == EntryKind::Other) {
            throw FatalError("the country file " + asked + " (--cty) is " +
                             (kind == EntryKind::Folder ? "a folder" : "a device or a pipe") +
                             ", not a file: name a cty.dat");
        }
    } else if (note) {
        // Two spellings of it here (CTY.DAT and cty.dat): say which is read.
        std::vector<std::string> here;
        for (std::string& name : files.listNames()) {
            if (sameIgnoringCase(name, COUNTRY_FILE.readName)) here.push_back(std::move(name));
        }
        if (here.size() > 1) {
            // Byte order puts capitals first, so CTY.DAT is the one named. The file itself is
            // chosen by findSpelling in countryFilePlaces: the note is true only while both pick
            // the same.
            std::sort(here.begin(), here.end());
            std::string all;
            for (const std::string& name : here) all += (all.empty() ? "" : ", ") + name;
            note("this folder holds " + std::to_string(here.size()) + " country files (" + all + "): reading " +
                 here.front());
        }
    }
    const std::vector<std::string> places = countryFilePlaces(files, asked);
    for (const std::string& place : places) {
        if (const std::optional<std::string> text = readWhole(files, place, MOST_COUNTRY_FILE_BYTES)) {
            // Told before parsing, so the place is known even when the parser then throws.
            if (verbose && note) note("reading the country file " + place);
            return parseCountryFile(*text, place);
        }
        if (!asked.empty()) throw FatalError("the country file " + place + " (--cty) is not there");
    }
    // Reached only when no file was asked for; the message lists the places in the order they were
    // tried.
    std::string looked;
    for (const std::string& place : places) looked += "\n  " + place;
    throw FatalError(
        "no country file found; install hamradio-files, or put a cty.dat from\n"
        "country-files.com in this folder. Looked for:" +
        looked);
}

}  // namespace beamheading
