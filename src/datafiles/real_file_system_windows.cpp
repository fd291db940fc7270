/*
 * Reads, appends to, lists and replaces data files through the Win32 API. Both ways of opening a
 * file pass through one function that turns away folders and devices, and the handle it gives is
 * then owned by a reader or a writer object. A reader takes a shared lock just long enough to fix
 * how much it will read, while a writer leaves locking to its caller. A replacement takes the
 * folder's turn, clears old leftovers, has the caller fill a temporary file beside the target,
 * flushes and closes it, and then renames it into place. The temporary's path also sits in one
 * global buffer for the signal handler, so the process can have one replacement under way at a
 * time.
 */
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

#include "base/ending_signals.h"
#include "base/fatal_error.h"
#include "base/wide_text_windows.h"
#include "real_file_system.h"
#include "real_file_system_parts.h"

namespace beamheading {

namespace {

// The error code comes in as an argument because a later system call, even a cleanup, can
// overwrite GetLastError. Being noreturn, it can end a function that returns a value, as in
// tryLockFile and createTemporary.
[[noreturn]] void fail(const std::string& what, const std::string& name, DWORD error) {
    throw FatalError("cannot " + what + " " + name + ": " + systemErrorText(error));
}

// Sole owner of a handle, closed once on destruction. Both empty values are checked because
// Windows is not uniform: CreateFileW fails with INVALID_HANDLE_VALUE, other calls with null. A
// copy would close the same handle twice, so copying is deleted.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};

// A name that Windows can't hold counts as missing too, since no file can exist under it.
bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
}

// The lock is one byte far beyond any end a data file reaches: Windows locks
// hold back the reads and writes of the bytes they cover, and this one
// covers none of them.
constexpr std::uint64_t LOCK_OFFSET = std::uint64_t{1} << 62;

// Returns at once: false means another holder has the lock, which lockWithin takes as not yet, and
// any other error throws.
bool tryLockFile(HANDLE file, bool exclusive, const std::string& name) {
    OVERLAPPED at{};
    // The offset is handed over in two halves: 2^62 gives a low half of 0 and a high half of 2^30.
    at.Offset = static_cast<DWORD>(LOCK_OFFSET);
    at.OffsetHigh = static_cast<DWORD>(LOCK_OFFSET >> 32);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(file, flags, 0, 1, 0, &at)) return true;
    if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING) return false;
    fail("lock", name, GetLastError());
}

// Must name the same offset and the same one-byte length as tryLockFile, because Windows releases
// a range only when it matches the locked one exactly.
void unlockFile(HANDLE file) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(LOCK_OFFSET);
    at.OffsetHigh = static_cast<DWORD>(LOCK_OFFSET >> 32);
    UnlockFileEx(file, 0, 1, 0, &at);
}

std::uint64_t sizeOf(HANDLE file, const std::string& name) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) fail("find the size of", name, GetLastError());
    return static_cast<std::uint64_t>(size.QuadPart);
}

// Splits a position into the two 32-bit halves of an OVERLAPPED: 5,000,000,000 becomes high 1 and
// low 705,032,704. On a handle opened without the overlapped flag the call still waits for its
// result, but works at this position instead of the file pointer.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

// Every way of the two-programs rule lets the others read, write and
// rename: a save of one copy replaces the file another has open.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opened, then refused unless it is a file on a disk (not a folder, a
// device, a pipe). INVALID_HANDLE_VALUE when the file is missing (and
// `disposition` does not create it); `existed` says whether it was there.
HANDLE openRegularFile(const std::string& path, const std::string& name, DWORD access, DWORD disposition,
                       bool* existed = nullptr) {
    const std::wstring wide = wideOf(path);
    // Asked before opening, because CreateFileW without backup semantics refuses a folder with a
    // plain access error, which would give a misleading message.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw FatalError(name + " is a folder, not a data file: move it out of the folder and start again");
    }
    const HANDLE file =
        CreateFileW(wide.c_str(), access, SHARE_ALL, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Under OPEN_ALWAYS a missing file would have been created, so the same error there means
        // something else, such as a missing parent folder, and is raised.
        if (isMissing(GetLastError()) && disposition == OPEN_EXISTING) return INVALID_HANDLE_VALUE;
        fail("open", name, GetLastError());
    }
    // With OPEN_ALWAYS a successful CreateFileW reports through GetLastError whether the file was
    // there. It has to be read before GetFileType or any other call can change it.
    if (existed != nullptr) *existed = disposition == OPEN_EXISTING || GetLastError() == ERROR_ALREADY_EXISTS;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        // No Handle owns the file yet, so it is closed by hand before the throw.
        CloseHandle(file);
        throw FatalError(name + " is a device, not a data file: move it out of the folder and start again");
    }
    return file;
}

// Reads from the front up to the size found at opening. Bytes appended by another program later
// are left out, so the reader can't run into a record that is still being written.
class RealReadableFile final : public ReadableFile {
public:
    RealReadableFile(Clock& clock, HANDLE file, std::string name) : file_(file), name_(std::move(name)) {
        // The size under a shared lock: no append is half done at that moment.
        lockWithin(clock, name_, [&] { return tryLockFile(file_.get(), false, name_); });
        LARGE_INTEGER size{};
        const bool got = GetFileSizeEx(file_.get(), &size);
        // Kept before unlockFile, whose own system call could replace the code.
        const DWORD error = GetLastError();
        unlockFile(file_.get());
        if (!got) fail("examine", name_, error);
        left_ = static_cast<std::uint64_t>(size.QuadPart);
    }
    std::size_t read(char* into, std::size_t most) override {
        // After this the count fits the bytes left: with 10 left and 65,536 asked for, 10 are
        // read.
        if (most > left_) most = static_cast<std::size_t>(left_);
        if (most == 0) return 0;
        DWORD got = 0;
        // ReadFile takes a 32-bit count, and an uncapped 2^32 would become 0. With the cap a large
        // request comes back short, and the caller asks again for the rest.
        if (!ReadFile(file_.get(), into, static_cast<DWORD>(std::min<std::size_t>(most, 1 << 30)), &got, nullptr))
            fail("read", name_, GetLastError());
        // Counts down by what really came, not by what was asked for, so short reads still add up
        // to the size found at opening.
        left_ -= got;
        return got;
    }

private:
    Handle file_;
    std::string name_;
    std::uint64_t left_ = 0;
};

// Reads and writes at explicit offsets, so the file pointer moved by truncate has no bearing on
// readAt or append.
class RealWritableFile final : public WritableFile {
public:
    RealWritableFile(Clock& clock, HANDLE file, std::string name)
        : clock_(clock), file_(file), name_(std::move(name)) {}

    // Hold this around append when others may have the file open: append looks up the end and then
    // writes there, so two programs that both saw an end of 100 would write over each other.
    void lock() override {
        lockWithin(clock_, name_, [&] { return tryLockFile(file_.get(), true, name_); });
    }
    void unlock() override { unlockFile(file_.get()); }
    std::uint64_t size() override { return sizeOf(file_.get(), name_); }

    // Fills the buffer as far as the file goes. A result below `most` means the end was reached;
    // failures throw.
    std::size_t readAt(std::uint64_t offset, char* into, std::size_t most) override {
        std::size_t done = 0;
        while (done < most) {
            OVERLAPPED where = at(offset + done);
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(most - done, 1 << 30));
            if (!ReadFile(file_.get(), into + done, want, &got, &where)) {
                // With an explicit offset, ReadFile reports the end of the file as this error
                // instead of as a success with zero bytes.
                if (GetLastError() == ERROR_HANDLE_EOF) break;
                fail("read", name_, GetLastError());
            }
            if (got == 0) break;
            done += got;
        }
        return done;
    }

    void append(std::string_view bytes) override {
        // Written at the current end, at an explicit offset, so that a short
        // write is completed at the right place.
        std::uint64_t end = size();
        while (!bytes.empty()) {
            OVERLAPPED where = at(end);
            DWORD written = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 30));
            // A write that moves no bytes counts as a failure, since the loop would otherwise go
            // round forever.
            if (!WriteFile(file_.get(), bytes.data(), want, &written, &where) || written == 0)
                fail("write to", name_, written == 0 && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError());
            bytes.remove_prefix(written);
            end += written;
        }
    }

    void sync() override {
        if (!FlushFileBuffers(file_.get())) fail("save (flush)", name_, GetLastError());
    }

    // Moves the file pointer to the new size and ends the file there. A size above the present one
    // would lengthen the file.
    void truncate(std::uint64_t size) override {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(size);
        if (!SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN) || !SetEndOfFile(file_.get()))
            fail("cut back", name_, GetLastError());
    }

private:
    Clock& clock_;
    Handle file_;
    std::string name_;
};

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string folderOf(const std::string& path) {
    const std::size_t slash = lastSeparator(path);
    // A bare name gives ".", so that joining the folder, a separator and a file name still leads
    // to the current folder.
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = lastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A save of a file takes turns with every other save in its folder, by a
// mutex named after the folder's full path (letter case aside, as Windows
// names go), held for this session's programs.
class FolderTurn {
public:
    FolderTurn(Clock& clock, const std::string& folder, const std::string& name) {
        const std::wstring wide = wideOf(folder);
        std::wstring full(MAX_PATH, L'\0');
        DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        // On success the length leaves out the closing null; when the buffer is too small it is
        // the size needed, null included. A path of 300 characters first gives 301, and the second
        // call, with room for 301, gives 300.
        if (length > full.size()) {
            full.resize(length);
            length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
        }
        full.resize(length);
        CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
        std::uint64_t hash = 14695981039346656037u;  // FNV-1a of the path
        // Hashing keeps the mutex name short and free of backslashes, which a mutex name can't
        // hold after its prefix. Two folders with the same hash would merely wait for each other.
        for (const wchar_t c : full) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211u;
        const std::wstring mutexName = L"Local\\beamheading-save-" + std::to_wstring(hash);
        mutex_ = CreateMutexW(nullptr, FALSE, mutexName.c_str());
        if (mutex_ == nullptr) fail("lock the folder of", name, GetLastError());
        lockWithin(clock, "the folder of " + name, [&] {
            const DWORD got = WaitForSingleObject(mutex_, 0);
            // An abandoned mutex belonged to a thread that ended without releasing it, as when its
            // program is killed. Windows still hands over ownership, and removeLeftovers then
            // clears what that save left.
            if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED) return true;
            if (got == WAIT_TIMEOUT) return false;
            fail("lock the folder of", name, GetLastError());
        });
        held_ = true;
    }
    ~FolderTurn() {
        if (held_) ReleaseMutex(mutex_);
        if (mutex_ != nullptr) CloseHandle(mutex_);
    }
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

bool processIsGone(long id) {
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    // An id that no process has gives ERROR_INVALID_PARAMETER. Any other failure, such as access
    // denied, means that the process may be running, so it is not called gone.
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    // A process handle becomes signalled when the process ends, so a wait of zero tells its state
    // without delay.
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// Removes temporary files that a killed save of `base` left behind. Called
// during the folder's turn, when no other save is under way.
void removeLeftovers(const std::string& folder, const std::string& base) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wideOf(folder + "\\" + base + ".new*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string entry = utf8Of(found.cFileName);
        const std::optional<long> maker = temporaryFileMaker(entry, base);
        // A maker of 0 is removed without looking for a process. Files with this process's own id
        // are spared, and so are those of a maker that still runs.
        if (maker && (*maker == 0 || (*maker != static_cast<long>(GetCurrentProcessId()) && processIsGone(*maker))))
            DeleteFileW(wideOf(folder + "\\" + entry).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// While a temporary file exists, Ctrl-C or the window closed removes it
// first: a save cut short leaves nothing behind.
wchar_t temporaryPath[32768];
std::atomic<bool> temporaryNamed{false};

extern "C" void removeTemporaryAndEnd(int signal) {
    // The flag is set after the path is complete, so a handler running on another thread can't see
    // half a path.
    if (temporaryNamed.load()) DeleteFileW(temporaryPath);
    endBySignal(signal);
}

// Has to exist before the temporary file does, so that no moment is left in which an ending signal
// would miss the file.
class TemporaryOnSignal {
public:
    TemporaryOnSignal() : caught_(removeTemporaryAndEnd) {}
    // Runs before caught_ is destroyed, so a signal that still reaches the handler in between
    // finds nothing to delete.
    ~TemporaryOnSignal() { temporaryNamed.store(false); }
    TemporaryOnSignal(const TemporaryOnSignal&) = delete;
    TemporaryOnSignal& operator=(const TemporaryOnSignal&) = delete;

private:
    EndingSignalsCaught caught_;
};

// A temporary file of our own beside `base`, created anew and written
// through to the disk. The process id keeps copies of the program apart; a
// name that is taken all the same makes the next attempt.
std::pair<HANDLE, std::string> createTemporary(const std::string& folder, const std::string& base,
                                               const std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For process 4120 and base "cities.dat" the first name tried is "cities.dat.new-4120-0",
        // the next "cities.dat.new-4120-1".
        const std::string temporary =
            base + ".new-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
        const std::wstring path = wideOf(folder + "\\" + temporary);
        // A length equal to the buffer is refused too, as the closing null needs a place.
        if (path.size() >= std::size(temporaryPath))
            fail("create a temporary file for", name, ERROR_FILENAME_EXCED_RANGE);
        // Sharing deletion lets the signal handler delete the file while it is open here. Reading
        // and writing are not shared, so other programs can't open it for either and append needs
        // no lock. CREATE_NEW refuses a name already taken instead of emptying that file.
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            path.copy(temporaryPath, path.size());
            temporaryPath[path.size()] = L'\0';
            temporaryNamed.store(true);
            return {file, temporary};
        }
        // Just a taken name is worth another attempt; a full disk or a denied folder would fail
        // the same way each time.
        if (GetLastError() != ERROR_FILE_EXISTS) fail("create a temporary file for", name, GetLastError());
    }
    fail("create a temporary file for", name, ERROR_FILE_EXISTS);
}

}  // namespace

RealFileSystem::RealFileSystem(std::string folder, Clock& clock) : folder_(std::move(folder)), clock_(clock) {}

std::string RealFileSystem::pathOf(const std::string& name) const {
    // A name with a leading separator or a drive letter, such as "C:\data\x.dat", is used as it
    // stands; others are taken within the folder.
    const bool absolute = (!name.empty() && isSeparator(name.front())) || (name.size() > 1 && name[1] == ':');
    return absolute ? name : folder_ + "\\" + name;
}

EntryKind RealFileSystem::kindOf(const std::string& name) {
    const DWORD attributes = GetFileAttributesW(wideOf(pathOf(name)).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Other failures throw instead of passing for Missing, so replaceWholeAsMade doesn't take
        // a file it can't examine for an absent one.
        if (isMissing(GetLastError())) return EntryKind::Missing;
        fail("examine", name, GetLastError());
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
    return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? EntryKind::Other : EntryKind::File;
}

// Gives the entries as Windows lists them, subfolders and the "." and ".." entries included;
// callers do the sorting out.
std::vector<std::string> RealFileSystem::listNames() {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wideOf(folder_ + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) fail("list the folder", folder_, GetLastError());
    std::vector<std::string> names;
    do {
        names.push_back(utf8Of(found.cFileName));
    } while (FindNextFileW(search, &found));
    // FindNextFileW returns false both at the end and on a failure, and the code tells them apart.
    // It is read before FindClose can change it.
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) fail("list the folder", folder_, error);
    return names;
}

std::unique_ptr<ReadableFile> RealFileSystem::openForReading(const std::string& name) {
    const HANDLE file = openRegularFile(pathOf(name), name, GENERIC_READ, OPEN_EXISTING);
    // A missing file is an ordinary answer here, given as null; everything else that goes wrong
    // throws.
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<RealReadableFile>(clock_, file, name);
}

std::unique_ptr<WritableFile> RealFileSystem::openForAppending(const std::string& name) {
    bool existed = false;
    const HANDLE file = openRegularFile(pathOf(name), name, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, &existed);
    auto appendable = std::make_unique<RealWritableFile>(clock_, file, name);
    if (!existed) appendable->sync();  // a new, empty table: its name on the disk before the first city
    return appendable;
}

void RealFileSystem::replaceWholeAsMade(const std::string& name, const std::function<void(const ByteSink&)>& make) {
    const std::string target = pathOf(name);
    const std::string folder = folderOf(target);
    const std::string base = baseOf(target);
    // Declared outside the try block, so the turn lasts until the catch blocks have deleted the
    // temporary file.
    const FolderTurn turn(clock_, folder, name);
    removeLeftovers(folder, base);

    std::string temporary;
    bool replaced = false;
    try {
        const EntryKind old = kindOf(name);
        if (old == EntryKind::Folder) throw FatalError(name + " is a folder, not a file");
        if (old == EntryKind::Other) throw FatalError(name + " is a device, not a file");
        const TemporaryOnSignal removedOnSignal;
        auto [file, created] = createTemporary(folder, base, name);
        // Copied out of the try block's scope, since the catch blocks need the name. While it is
        // empty there is nothing to delete.
        temporary = created;
        {
            // The inner block closes the file before the rename: ReplaceFileW has to open it for
            // reading, which the open handle doesn't share.
            RealWritableFile written(clock_, file, temporary);
            make([&](std::string_view piece) { written.append(piece); });
            written.sync();
        }
        const std::wstring from = wideOf(folder + "\\" + temporary);
        const std::wstring to = wideOf(target);
        // The old file's attributes and permissions are kept by ReplaceFileW.
        const bool moved = old == EntryKind::File
                               ? ReplaceFileW(to.c_str(), from.c_str(), nullptr, 0, nullptr, nullptr) != 0
                               : MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        if (!moved) fail("rename " + temporary + " to", name, GetLastError());
        replaced = true;
    } catch (const FatalError& failure) {
        if (!temporary.empty() && !replaced) DeleteFileW(wideOf(folder + "\\" + temporary).c_str());
        throw FatalError(std::string(failure.what()) + "; " + name + " was NOT written and is as it was");
    } catch (...) {
        // Whatever else `make` throws gets the same cleanup and passes on unchanged, without the
        // note added to a FatalError.
        if (!temporary.empty() && !replaced) DeleteFileW(wideOf(folder + "\\" + temporary).c_str());
        throw;
    }
}

}  // namespace beamheading
