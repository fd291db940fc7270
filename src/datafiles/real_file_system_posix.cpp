#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/ending_signals.h"
#include "base/ending_signals_posix.h"
#include "base/fatal_error.h"
#include "real_file_system.h"
#include "real_file_system_parts.h"

namespace beamheading {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& name, int error) {
    throw FatalError("cannot " + what + " " + name + ": " + systemErrorText(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Takes the lock (see lockWithin).
void lockOrFail(Clock& clock, int fd, int operation, const std::string& name) {
    lockWithin(clock, name, [&] {
        for (;;) {
            if (flock(fd, operation | LOCK_NB) == 0) return true;
            if (errno == EWOULDBLOCK) return false;
            if (errno != EINTR) fail("lock", name, errno);
        }
    });
}

const char* describeKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Opened without blocking (a FIFO would wait for a writer forever), then
// refused unless it is a regular file, then made blocking again. -1 when the
// file is missing (and `flags` do not create it).
int openRegularFile(const std::string& path, const std::string& name, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ENOENT) return -1;
        fail("open", name, errno);
    }
    Descriptor guard(fd);
    struct stat status {};
    if (fstat(fd, &status) != 0) fail("examine", name, errno);
    if (!S_ISREG(status.st_mode)) {
        throw FatalError(name + " is " + describeKind(status.st_mode) +
                         ", not a data file: move it out of the folder and start again");
    }
    const int statusFlags = fcntl(fd, F_GETFL);
    if (statusFlags < 0 || fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) fail("open", name, errno);
    return guard.release();
}

class RealReadableFile final : public ReadableFile {
public:
    RealReadableFile(Clock& clock, int fd, std::string name) : fd_(fd), name_(std::move(name)) {
        // The size under a shared lock: no append is half done at that moment.
        lockOrFail(clock, fd_.get(), LOCK_SH, name_);
        struct stat status {};
        const int got = fstat(fd_.get(), &status);
        const int error = errno;
        flock(fd_.get(), LOCK_UN);
        if (got != 0) fail("examine", name_, error);
        left_ = static_cast<std::uint64_t>(status.st_size);
    }
    std::size_t read(char* into, std::size_t most) override {
        if (most > left_) most = static_cast<std::size_t>(left_);
        if (most == 0) return 0;
        for (;;) {
            const ssize_t got = ::read(fd_.get(), into, most);
            if (got >= 0) {
                left_ -= static_cast<std::uint64_t>(got);
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) fail("read", name_, errno);
        }
    }

private:
    Descriptor fd_;
    std::string name_;
    std::uint64_t left_ = 0;
};

class RealWritableFile final : public WritableFile {
public:
    RealWritableFile(Clock& clock, int fd, std::string name) : clock_(clock), fd_(fd), name_(std::move(name)) {}

    void lock() override { lockOrFail(clock_, fd_.get(), LOCK_EX, name_); }
    void unlock() override { flock(fd_.get(), LOCK_UN); }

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
    Clock& clock_;
    Descriptor fd_;
    std::string name_;
};

void syncFolder(int folder, const std::string& name) {
    if (fsync(folder) != 0) fail("save (fsync) the folder of", name, errno);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link is followed only where the kernel would follow it for a shell
// (fs.protected_symlinks): in a world-writable folder with the sticky bit
// (/tmp), only a link of the user's own or of the folder's owner.
void refuseForeignLinkInSharedFolder(const std::string& path, const struct stat& link, const std::string& name) {
    struct stat folder {};
    if (stat(folderOf(path).c_str(), &folder) != 0) fail("examine the folder of", name, errno);
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (shared && link.st_uid != geteuid() && link.st_uid != folder.st_uid) {
        throw FatalError(name + " is a link that another user made in the shared folder " + folderOf(path) +
                         ";\nit is not followed. Remove it, or give a name of your own");
    }
}

// The path of the file itself: symbolic links followed, each relative one
// from the folder it sits in. A missing file is its own path.
std::string followLinks(std::string path, const std::string& name) {
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            fail("examine", name, errno);
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (hops == 40) fail("follow the links of", name, ELOOP);
        refuseForeignLinkInSharedFolder(path, status, name);
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0) fail("follow the link", name, errno);
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : folderOf(path) + "/" + target;
    }
}

// A temporary file this program made for `base` and a save that was killed
// left behind: its maker's process is gone.
bool isLeftoverOf(const std::string& entry, const std::string& base) {
    const std::optional<long> maker = temporaryFileMaker(entry, base);
    if (!maker) return false;
    if (*maker == 0) return true;
    const pid_t pid = static_cast<pid_t>(*maker);
    return pid != getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes temporary files that a killed save of `base` left behind. Called
// under the folder's lock, when no other save is under way.
void removeLeftovers(int folder, const std::string& base) {
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        if (isLeftoverOf(entry->d_name, base)) unlinkat(folder, entry->d_name, 0);
    }
    closedir(entries);
}

// While a temporary file exists, a signal that ends the program removes it
// first: a save cut short leaves nothing behind. The handler only unlinks
// the name kept here, then ends the program as the signal would have.
volatile std::sig_atomic_t temporaryFolder = -1;
char temporaryName[NAME_MAX + 1];

extern "C" void removeTemporaryAndEnd(int signal) {
    if (temporaryFolder >= 0) unlinkat(temporaryFolder, temporaryName, 0);
    endBySignal(signal);
}

// Catches the ending signals while a save's temporary file may exist; the
// file's name is registered by createTemporary the moment it is created.
class TemporaryOnSignal {
public:
    TemporaryOnSignal() : caught_(removeTemporaryAndEnd) {}
    ~TemporaryOnSignal() { temporaryFolder = -1; }
    TemporaryOnSignal(const TemporaryOnSignal&) = delete;
    TemporaryOnSignal& operator=(const TemporaryOnSignal&) = delete;

private:
    EndingSignalsCaught caught_;
};

// A temporary file of our own beside `base`: created anew, never through a
// link. The process id keeps copies of the program apart; a name that is
// taken all the same (a file planted there) makes the next attempt.
// The ending signals are blocked from the creation to the registration of
// its name, so that no signal falls between them.
std::pair<int, std::string> createTemporary(int folder, const std::string& base, const std::string& name) {
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int signal : ENDING_SIGNALS) sigaddset(&ending, signal);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = base + ".new-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        sigprocmask(SIG_BLOCK, &ending, &before);
        const int fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        const int error = errno;
        if (fd >= 0) {
            std::snprintf(temporaryName, sizeof temporaryName, "%s", temporary.c_str());
            temporaryFolder = folder;
        }
        sigprocmask(SIG_SETMASK, &before, nullptr);
        if (fd >= 0) return {fd, temporary};
        if (error != EEXIST) fail("create a temporary file for", name, error);
    }
    fail("create a temporary file for", name, EEXIST);
}

}  // namespace

RealFileSystem::RealFileSystem(std::string folder, Clock& clock) : folder_(std::move(folder)), clock_(clock) {}

std::string RealFileSystem::pathOf(const std::string& name) const {
    return !name.empty() && name.front() == '/' ? name : folder_ + "/" + name;
}

EntryKind RealFileSystem::kindOf(const std::string& name) {
    struct stat status {};
    if (stat(pathOf(name).c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return EntryKind::Missing;
        fail("examine", name, errno);
    }
    if (S_ISREG(status.st_mode)) return EntryKind::File;
    return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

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
    const int fd = openRegularFile(pathOf(name), name, O_RDONLY);
    if (fd < 0) return nullptr;
    return std::make_unique<RealReadableFile>(clock_, fd, name);
}

std::unique_ptr<WritableFile> RealFileSystem::openForAppending(const std::string& name) {
    struct stat status {};
    const bool existed = stat(pathOf(name).c_str(), &status) == 0;
    const int fd = openRegularFile(pathOf(name), name, O_RDWR | O_CREAT);
    if (fd < 0) fail("open", name, ENOENT);  // a folder on the way is missing
    auto file = std::make_unique<RealWritableFile>(clock_, fd, name);
    if (!existed) {
        // A new, empty table: its name on the disk before the first city.
        file->sync();
        const Descriptor folder(
            ::open(folderOf(followLinks(pathOf(name), name)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) fail("open the folder of", name, errno);
        syncFolder(folder.get(), name);
    }
    return file;
}

void RealFileSystem::replaceWholeAsMade(const std::string& name, const std::function<void(const ByteSink&)>& make) {
    const std::string target = followLinks(pathOf(name), name);
    const std::string base = baseOf(target);
    const Descriptor folder(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) fail("open the folder of", name, errno);
    // Held until the folder is closed, on every way out.
    lockOrFail(clock_, folder.get(), LOCK_EX, "the folder of " + name);
    removeLeftovers(folder.get(), base);

    std::string temporary;
    bool renamed = false;
    try {
        struct stat old {};
        const bool existed = fstatat(folder.get(), base.c_str(), &old, 0) == 0;
        // A device or a FIFO is never replaced by a file.
        if (existed && !S_ISREG(old.st_mode))
            throw FatalError(name + " is " + describeKind(old.st_mode) + ", not a file");
        const TemporaryOnSignal removedOnSignal;
        const auto [fd, created] = createTemporary(folder.get(), base, name);
        temporary = created;
        RealWritableFile file(clock_, fd, temporary);
        if (existed && fchmod(fd, old.st_mode & 07777) != 0) fail("keep the permissions of", name, errno);
        make([&](std::string_view piece) { file.append(piece); });
        file.sync();
        if (renameat(folder.get(), temporary.c_str(), folder.get(), base.c_str()) != 0) {
            fail("rename " + temporary + " to", name, errno);
        }
        renamed = true;
        syncFolder(folder.get(), name);
    } catch (const FatalError& failure) {
        if (renamed) {
            throw FatalError(std::string(failure.what()) + "; the new " + name +
                             " is in place but may not survive a power failure");
        }
        if (!temporary.empty()) unlinkat(folder.get(), temporary.c_str(), 0);
        throw FatalError(std::string(failure.what()) + "; " + name + " was NOT written and is as it was");
    } catch (...) {
        // Out of memory while the bytes were made: nothing is left behind either.
        if (!temporary.empty() && !renamed) unlinkat(folder.get(), temporary.c_str(), 0);
        throw;
    }
}

}  // namespace beamheading
