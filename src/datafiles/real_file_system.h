#pragma once
// The data folder on disk, through the system's calls themselves: on POSIX
// file descriptors, pread and pwrite, fsync, ftruncate, flock and rename
// (real_file_system_posix.cpp); on Windows the wide-character file API,
// LockFileEx, FlushFileBuffers and MoveFileExW (real_file_system_windows.cpp).
// No buffered stream sits in between, so nothing is ever written later
// behind the program's back.
//
// Locks (which every copy of the program takes; other programs are not held
// back by them):
// - an append holds an exclusive lock on the city table from the size check
//   to the fsync (and any cut back);
// - a reader holds a shared lock only while it takes the file's size when it
//   opens it, and reads up to that size: it never waits for an appender
//   longer than one record's write, and never holds one back while it reads;
// - a whole-file replacement holds an exclusive lock on the folder the file
//   is in (on Windows, a mutex named after the folder), so that saves take
//   turns.

#include "base/clock.h"
#include "file_system.h"

namespace beamheading {

class RealFileSystem final : public FileSystem {
public:
    /// `folder` is the data folder; the program uses "." (the current directory).
    /// A lock another program holds is waited for by `clock`, at most 5 s.
    explicit RealFileSystem(std::string folder = ".", Clock& clock = systemClock());

    EntryKind kindOf(const std::string& name) override;
    std::vector<std::string> listNames() override;
    std::unique_ptr<ReadableFile> openForReading(const std::string& name) override;
    std::unique_ptr<WritableFile> openForAppending(const std::string& name) override;
    /// Through a temporary file, created under a name of its own beside the
    /// file (O_EXCL | O_NOFOLLOW, so that no link planted in a shared folder
    /// can redirect the write), given the old file's permissions, written,
    /// synced and renamed over it; then the folder is synced (Windows: the
    /// file created new, written through, and moved over the old one).
    /// Temporary files left by a save that was killed are removed by the
    /// next save.
    void replaceWholeAsMade(const std::string& name, const std::function<void(const ByteSink&)>& make) override;

private:
    std::string pathOf(const std::string& name) const;
    std::string folder_;
    Clock& clock_;
};

}  // namespace beamheading
