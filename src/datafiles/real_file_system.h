#pragma once
// The data folder on disk, through the POSIX calls themselves: file
// descriptors, write, fsync, ftruncate and rename. No buffered stream sits in
// between, so nothing is ever written later behind the program's back.

#include "file_system.h"

namespace beamheading {

class RealFileSystem final : public FileSystem {
public:
    /// `folder` is the data folder; the program uses "." (the current directory).
    explicit RealFileSystem(std::string folder = ".");

    std::vector<std::string> listNames() override;
    std::unique_ptr<ReadableFile> openForReading(const std::string& name) override;
    std::unique_ptr<WritableFile> openForWriting(const std::string& name, bool empty) override;
    void rename(const std::string& from, const std::string& to) override;
    void remove(const std::string& name) override;
    void syncFolder() override;

private:
    std::string pathOf(const std::string& name) const;
    std::string folder_;
};

}  // namespace beamheading
