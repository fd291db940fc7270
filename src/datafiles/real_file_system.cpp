#include "real_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fatal_error.h"

namespace beamheading {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& name, int error) {
    throw FatalError("cannot " + what + " " + name + ": " + std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

class RealReadableFile final : public ReadableFile {
public:
    RealReadableFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    std::size_t read(char* into, std::size_t most) override {
        for (;;) {
            const ssize_t got = ::read(fd_.get(), into, most);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) fail("read", name_, errno);
        }
    }

private:
    Descriptor fd_;
    std::string name_;
};

class RealWritableFile final : public WritableFile {
public:
    RealWritableFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

    std::uint64_t size() override {
        struct stat status {};
        if (fstat(fd_.get(), &status) != 0) fail("find the size of", name_, errno);
        return static_cast<std::uint64_t>(status.st_size);
    }

    std::size_t readAt(std::uint64_t offset, char* into, std::size_t most) override {
        std::size_t done = 0;
        while (done < most) {
            const ssize_t got = ::pread(fd_.get(), into + done, most - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) fail("read", name_, errno);
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    void append(std::string_view bytes) override {
        // Written at the current end, with pwrite, so that a short write can
        // be completed at the right place and a failure leaves no file offset
        // pointing past what is really there.
        std::uint64_t at = size();
        while (!bytes.empty()) {
            const ssize_t written = ::pwrite(fd_.get(), bytes.data(), bytes.size(), static_cast<off_t>(at));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) fail("write to", name_, written < 0 ? errno : EIO);
            bytes.remove_prefix(static_cast<std::size_t>(written));
            at += static_cast<std::uint64_t>(written);
        }
    }

    void sync() override {
        if (fsync(fd_.get()) != 0) fail("save (fsync)", name_, errno);
    }

    void truncate(std::uint64_t size) override {
        while (ftruncate(fd_.get(), static_cast<off_t>(size)) != 0) {
            if (errno != EINTR) fail("cut back", name_, errno);
        }
    }

private:
    Descriptor fd_;
    std::string name_;
};

}  // namespace

RealFileSystem::RealFileSystem(std::string folder) : folder_(std::move(folder)) {}

std::string RealFileSystem::pathOf(const std::string& name) const { return folder_ + "/" + name; }

std::vector<std::string> RealFileSystem::listNames() {
    DIR* folder = opendir(folder_.c_str());
    if (folder == nullptr) fail("list the folder", folder_, errno);
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = readdir(folder)) names.emplace_back(entry->d_name);
    const int error = errno;
    closedir(folder);
    if (error != 0) fail("list the folder", folder_, error);
    return names;
}

std::unique_ptr<ReadableFile> RealFileSystem::openForReading(const std::string& name) {
    const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return nullptr;
        fail("open", name, errno);
    }
    return std::make_unique<RealReadableFile>(fd, name);
}

std::unique_ptr<WritableFile> RealFileSystem::openForWriting(const std::string& name, bool empty) {
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (empty ? O_TRUNC : 0);
    const int fd = ::open(pathOf(name).c_str(), flags, 0666);
    if (fd < 0) fail("open", name, errno);
    return std::make_unique<RealWritableFile>(fd, name);
}

void RealFileSystem::rename(const std::string& from, const std::string& to) {
    if (::rename(pathOf(from).c_str(), pathOf(to).c_str()) != 0) fail("rename " + from + " to", to, errno);
}

void RealFileSystem::remove(const std::string& name) {
    if (::unlink(pathOf(name).c_str()) != 0 && errno != ENOENT) fail("remove", name, errno);
}

void RealFileSystem::syncFolder() {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail("open the folder", folder_, errno);
    Descriptor folder(fd);
    if (fsync(folder.get()) != 0) fail("save (fsync) the folder", folder_, errno);
}

}  // namespace beamheading
