#pragma once
// The files of the data folder (the current directory): a small interface
// with one real implementation (real_file_system.h) and an in-memory double
// for tests. Every operation that fails throws FatalError naming the file.
// A name is a file of the folder, or a path: relative to the folder, or
// absolute (the map's land file, the file -o names). Names are exact here;
// matching a name without regard to letter case is done above this layer
// (data_file_names.h).
//
// Several copies of the program may use one folder at once (two terminal
// windows): a city table is appended to under an exclusive lock, a reader
// sees it as it was when opened, and a whole file is replaced in one step.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beamheading {

struct ReadableFile {
    virtual ~ReadableFile() = default;
    /// Reads up to `most` bytes from the current position; 0 at the end. The
    /// end is where the file ended when it was opened: what other programs
    /// append afterwards is not read, so no record is ever seen half written.
    virtual std::size_t read(char* into, std::size_t most) = 0;
};

/// A file that grows at its end (the city table).
struct WritableFile {
    virtual ~WritableFile() = default;
    /// Holds the file for this program alone, until unlock(): other copies
    /// of the program wait to append, and their readers wait to open it.
    virtual void lock() = 0;
    virtual void unlock() = 0;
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

/// A file's lock, held while this lives.
class HeldLock {
public:
    explicit HeldLock(WritableFile& file) : file_(file) { file_.lock(); }
    ~HeldLock() { file_.unlock(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    WritableFile& file_;
};

/// Takes a file's bytes piece by piece, as they are made.
using ByteSink = std::function<void(std::string_view)>;

/// What a name is on the disk, links followed.
enum class EntryKind { Missing, File, Folder, Other };

/// Files opened by name to be read, and nothing else: what a reader of
/// files (the log, the table of DXCC numbers) is handed.
struct FileReader {
    virtual ~FileReader() = default;
    /// nullptr when there is no such file. Anything but a regular file (a
    /// FIFO, a device, a folder) is refused.
    virtual std::unique_ptr<ReadableFile> openForReading(const std::string& name) = 0;
};

/// The data folder: its files read, appended to and replaced whole.
struct FileSystem : FileReader {
    virtual EntryKind kindOf(const std::string& name) = 0;
    /// The names of the entries of the data folder.
    virtual std::vector<std::string> listNames() = 0;
    /// Opens a file to append to, creating it (and putting its name on the
    /// disk) if it is missing. Anything but a regular file is refused.
    virtual std::unique_ptr<WritableFile> openForAppending(const std::string& name) = 0;
    /// Replaces the whole content of `name` with `bytes` in one step: at
    /// every moment, for every reader, the file holds the old bytes or the
    /// new ones. The file keeps its permissions; when `name` is a symbolic
    /// link, the file it points to is replaced and the link kept. A failure
    /// leaves the old file as it was and says so.
    void replaceWhole(const std::string& name, std::string_view bytes) {
        replaceWholeAsMade(name, [&](const ByteSink& write) { write(bytes); });
    }
    /// The same, the new bytes written as `make` makes them: it hands each
    /// piece to the sink it is given, so that a large file (a map) is never
    /// held whole. A failure of `make` (a FatalError) too leaves the old
    /// file as it was.
    virtual void replaceWholeAsMade(const std::string& name, const std::function<void(const ByteSink&)>& make) = 0;
};

/// The whole of a file, read block by block; nothing when there is no such
/// file. A file of more than `most` bytes is refused (FatalError) once that
/// much is read: memory stays bounded whatever the file holds.
std::optional<std::string> readWhole(FileReader& files, const std::string& name, std::size_t most);

}  // namespace beamheading
