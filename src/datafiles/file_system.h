#pragma once
// The files of the data folder (the current directory): a small interface
// with one real implementation (real_file_system.h) and an in-memory double
// for tests. Every operation that fails throws FatalError naming the file.
// Names are exact here; matching a name without regard to letter case is
// done above this layer (data_file_names.h).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace beamheading {

struct ReadableFile {
    virtual ~ReadableFile() = default;
    /// Reads up to `most` bytes from the current position; 0 at the end.
    virtual std::size_t read(char* into, std::size_t most) = 0;
};

struct WritableFile {
    virtual ~WritableFile() = default;
    virtual std::uint64_t size() = 0;
    /// Reads up to `most` bytes at `offset`; fewer only at the end.
    virtual std::size_t readAt(std::uint64_t offset, char* into, std::size_t most) = 0;
    /// Writes all of `bytes` at the end of the file, or throws.
    virtual void append(std::string_view bytes) = 0;
    /// Returns once everything written is on the disk.
    virtual void sync() = 0;
    /// Cuts the file back to `size` bytes.
    virtual void truncate(std::uint64_t size) = 0;
};

struct FileSystem {
    virtual ~FileSystem() = default;
    /// The names of the entries of the data folder.
    virtual std::vector<std::string> listNames() = 0;
    /// nullptr when there is no such file.
    virtual std::unique_ptr<ReadableFile> openForReading(const std::string& name) = 0;
    /// Opens for writing, creating the file if it is missing; `empty` empties it.
    virtual std::unique_ptr<WritableFile> openForWriting(const std::string& name, bool empty) = 0;
    /// Replaces `to` with `from` in one step.
    virtual void rename(const std::string& from, const std::string& to) = 0;
    /// Removes a file; nothing when it is missing.
    virtual void remove(const std::string& name) = 0;
    /// Returns once the folder's entries (created, renamed files) are on the disk.
    virtual void syncFolder() = 0;
};

}  // namespace beamheading
