#pragma once
// An in-memory data folder. It records every file's bytes, what has been
// synced and how often a file was locked, and can be told to fail the next
// append, sync or whole-file replacement, or to write only part of the next
// append before failing (a disk that fills up).

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "datafiles/file_system.h"

namespace beamheading::testing {

class MemoryFileSystem final : public FileSystem {
public:
    std::map<std::string, std::string> files;
    bool failNextAppend = false;
    std::optional<std::size_t> partialNextAppend;  // bytes written before the failure
    bool failNextSync = false;
    bool failNextReplace = false;
    int syncs = 0;
    int locks = 0;
    bool locked = false;
    // How many bytes one read gives at most: small pieces make fields cross
    // the reader's block boundaries; large ones let its fast paths run.
    std::size_t readPiece = 7;

    // Folders besides the folder itself, for names that are paths.
    std::vector<std::string> folders;

    EntryKind kindOf(const std::string& name) override {
        if (files.count(name) != 0) return EntryKind::File;
        const bool folder = name == "." || std::find(folders.begin(), folders.end(), name) != folders.end();
        return folder ? EntryKind::Folder : EntryKind::Missing;
    }

    std::vector<std::string> listNames() override {
        std::vector<std::string> names{".", ".."};
        for (const auto& [name, bytes] : files) names.push_back(name);
        return names;
    }

    std::unique_ptr<ReadableFile> openForReading(const std::string& name) override;
    std::unique_ptr<WritableFile> openForAppending(const std::string& name) override;

    void replaceWholeAsMade(const std::string& name, const std::function<void(const ByteSink&)>& make) override {
        if (std::exchange(failNextReplace, false)) {
            throw FatalError("cannot write to " + name + ".new: No space left on device; " + name +
                             " was NOT written and is as it was");
        }
        std::string bytes;
        make([&](std::string_view piece) { bytes += piece; });
        files[name] = std::move(bytes);
    }
};

class MemoryReadableFile final : public ReadableFile {
public:
    MemoryReadableFile(std::string bytes, std::size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
    std::size_t read(char* into, std::size_t most) override {
        const std::size_t count = std::min({most, bytes_.size() - at_, piece_});
        bytes_.copy(into, count, at_);
        at_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

class MemoryWritableFile final : public WritableFile {
public:
    MemoryWritableFile(MemoryFileSystem& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    std::string& bytes() { return owner_.files[name_]; }
    void lock() override {
        if (std::exchange(owner_.locked, true)) throw FatalError(name_ + " locked twice");
        ++owner_.locks;
    }
    void unlock() override { owner_.locked = false; }
    std::uint64_t size() override { return bytes().size(); }
    std::size_t readAt(std::uint64_t offset, char* into, std::size_t most) override {
        if (offset >= bytes().size()) return 0;
        return bytes().copy(into, most, static_cast<std::size_t>(offset));
    }
    void append(std::string_view text) override {
        if (!owner_.locked) throw FatalError(name_ + " appended to without its lock");
        if (owner_.partialNextAppend) {
            const std::size_t part = std::min(*owner_.partialNextAppend, text.size());
            owner_.partialNextAppend.reset();
            bytes().append(text.substr(0, part));
            throw FatalError("cannot write to " + name_ + ": No space left on device");
        }
        if (std::exchange(owner_.failNextAppend, false)) {
            throw FatalError("cannot write to " + name_ + ": No space left on device");
        }
        bytes().append(text);
    }
    void sync() override {
        if (std::exchange(owner_.failNextSync, false))
            throw FatalError("cannot save (fsync) " + name_ + ": Input/output error");
        ++owner_.syncs;
    }
    void truncate(std::uint64_t size) override { bytes().resize(static_cast<std::size_t>(size)); }

private:
    MemoryFileSystem& owner_;
    std::string name_;
};

inline std::unique_ptr<ReadableFile> MemoryFileSystem::openForReading(const std::string& name) {
    const auto found = files.find(name);
    if (found == files.end()) return nullptr;
    return std::make_unique<MemoryReadableFile>(found->second, readPiece);
}

inline std::unique_ptr<WritableFile> MemoryFileSystem::openForAppending(const std::string& name) {
    files[name];  // created when missing
    return std::make_unique<MemoryWritableFile>(*this, name);
}

/// A data folder holding only a city table with these bytes, read `piece` bytes at a time.
inline MemoryFileSystem folderWithTable(const std::string& bytes, std::size_t piece = 7) {
    MemoryFileSystem files;
    files.readPiece = piece;
    files.files["location.dat"] = bytes;
    return files;
}

}  // namespace beamheading::testing
