#include "core/fileio.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace stampel {

namespace {

// How many temporary names one save tries before it gives up: each is taken
// only when no file of that name exists.
constexpr int kTemporaryAttempts = 100;

std::string temporaryName(const std::string& fileName, unsigned long long pid, int attempt)
{
    return "." + fileName + "." + std::to_string(pid) + "." + std::to_string(attempt) + ".tmp";
}

bool allDigits(std::string_view s)
{
    if (s.empty() || s.size() > 19)
        return false;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

bool isTemporaryFileName(std::string_view entry, std::string_view fileName, unsigned long long& pid)
{
    // "." fileName "." pid "." n ".tmp"
    constexpr std::string_view tail = ".tmp";
    if (entry.size() < fileName.size() + 2 + tail.size() || entry.front() != '.' ||
        entry.substr(1, fileName.size()) != fileName || entry[1 + fileName.size()] != '.' ||
        entry.substr(entry.size() - tail.size()) != tail)
        return false;
    const std::string_view numbers =
        entry.substr(fileName.size() + 2, entry.size() - fileName.size() - 2 - tail.size());
    const std::size_t dot = numbers.find('.');
    if (dot == std::string_view::npos || !allDigits(numbers.substr(0, dot)) ||
        !allDigits(numbers.substr(dot + 1)))
        return false;
    pid = 0;
    for (const char c : numbers.substr(0, dot))
        pid = pid * 10 + static_cast<unsigned long long>(c - '0');
    return true;
}

#ifdef _WIN32

namespace {

// Closes a handle when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() { reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    // Closes now and tells whether the close went well.
    bool reset()
    {
        const bool ok = !valid() || CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD attributesOf(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str());
}

bool isFolder(const std::wstring& path)
{
    const DWORD a = attributesOf(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder part of a path as the system takes it.
std::wstring folderOf(const std::wstring& path)
{
    const std::size_t k = path.find_last_of(L"\\/");
    if (k == std::wstring::npos)
        return L".";
    return path.substr(0, k == 0 ? 1 : k);
}

std::wstring nameOf(const std::wstring& path)
{
    const std::size_t k = path.find_last_of(L"\\/");
    return k == std::wstring::npos ? path : path.substr(k + 1);
}

// The file that an existing path finally names, through symbolic links, as
// the system resolves it; empty when it cannot be opened. Writing replaces that
// file, so the links stay. Some file systems cannot tell the final path of a
// file they have opened (nor can Wine past 260 characters): a path that is no
// link is then the file's own.
std::wstring finalPath(const std::wstring& path, bool isLink, DWORD& error)
{
    FileHandle h(
        CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.valid()) {
        error = GetLastError();
        return {};
    }
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            if (!isLink)
                return path;
            error = GetLastError();
            return {};
        }
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(n + 1);
    }
}

std::optional<Error> writeAll(HANDLE h, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data(), chunk, &written, nullptr))
            return errorFromWindows(GetLastError());
        bytes.remove_prefix(written);
    }
    return std::nullopt;
}

// Writes the bytes into the file itself: what is left when there is no old file
// to keep whole, as through a link to a file that does not exist yet.
std::optional<Error> writeInPlace(const std::wstring& path, std::string_view bytes)
{
    FileHandle h(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid())
        return errorFromWindows(GetLastError());
    if (auto e = writeAll(h.get(), bytes))
        return e;
    if (!SetEndOfFile(h.get()) || !FlushFileBuffers(h.get()))
        return errorFromWindows(GetLastError());
    if (!h.reset())
        return errorFromWindows(GetLastError());
    return std::nullopt;
}

// Whether the process of that id has ended (or never was).
bool processGone(unsigned long long pid)
{
    if (pid > 0xFFFFFFFFull)
        return true;
    FileHandle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)));
    if (!process.valid())
        return GetLastError() == ERROR_INVALID_PARAMETER;  // refused access: it runs
    return WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
}

void removeStaleTemporaries(const std::wstring& folder, const std::wstring& name)
{
    const std::string fileName = Utf8FromWide(name);
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\." + name + L".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        unsigned long long pid = 0;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (!isTemporaryFileName(Utf8FromWide(found.cFileName), fileName, pid) ||
            pid == GetCurrentProcessId())
            continue;
        if (processGone(pid))
            DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

std::optional<Error> readWholeFile(const std::string& path, std::string& data, bool& missing,
                                   std::size_t maxBytes)
{
    missing = false;
    data.clear();
    const std::wstring wide = SystemPath(path);
    FileHandle h(CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
            missing = true;
            return std::nullopt;
        }
        // A folder cannot be opened as a file at all.
        if (e == ERROR_ACCESS_DENIED && isFolder(wide))
            return makeError(err::PathFileAccessError);
        return errorFromWindows(e);
    }
    // Pipes, consoles and devices ("NUL", "COM1") are no settings files.
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(h.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return makeError(err::PathFileAccessError);
    const unsigned long long size =
        (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes)
        return makeError(err::OutOfMemory);

    data.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h.get(), buffer, sizeof buffer, &got, nullptr))
            return errorFromWindows(GetLastError());
        if (got == 0)
            break;
        if (got > maxBytes - data.size())
            return makeError(err::OutOfMemory);  // grew while being read
        data.append(buffer, got);
    }
    return std::nullopt;
}

std::optional<Error> writeFileAtomically(const std::string& path, std::string_view bytes, FlushWhen flush)
{
    const std::wstring given = SystemPath(path);
    std::wstring target = given;
    const DWORD givenAttributes = attributesOf(given);
    if (givenAttributes != INVALID_FILE_ATTRIBUTES) {
        if (givenAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return makeError(err::PathFileAccessError);
        DWORD error = 0;
        target = finalPath(given, (givenAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0, error);
        if (target.empty()) {
            // A link to a file that does not exist yet: writing through it makes that file.
            if ((givenAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
                return writeInPlace(given, bytes);
            return errorFromWindows(error);
        }
    }

    const DWORD old = attributesOf(target);
    const bool replacing = old != INVALID_FILE_ATTRIBUTES;
    if (replacing) {
        if (old & FILE_ATTRIBUTE_DIRECTORY)
            return makeError(err::PathFileAccessError);
        // The rename below would replace a read-only file too; a read-only
        // settings file is meant to stay as it is.
        if (old & FILE_ATTRIBUTE_READONLY)
            return makeError(err::PermissionDenied);
    } else {
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND)
            return errorFromWindows(e);
    }

    const std::wstring folder = folderOf(target);
    const std::wstring name = nameOf(target);
    removeStaleTemporaries(folder, name);

    std::wstring temp;
    HANDLE raw = INVALID_HANDLE_VALUE;
    for (int attempt = 0; raw == INVALID_HANDLE_VALUE; ++attempt) {
        temp = folder + L"\\" + SystemPath(temporaryName(Utf8FromWide(name), GetCurrentProcessId(), attempt));
        raw =
            CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (raw != INVALID_HANDLE_VALUE)
            break;
        const DWORD e = GetLastError();
        if ((e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) && attempt + 1 < kTemporaryAttempts)
            continue;
        if (e == ERROR_PATH_NOT_FOUND || e == ERROR_FILE_NOT_FOUND)
            return makeError(isFolder(folder) ? err::PathFileAccessError : err::PathNotFound);
        return errorFromWindows(e);
    }
    FileHandle file(raw);

    const auto fail = [&temp, &file](Error e) -> std::optional<Error> {
        file.reset();
        DeleteFileW(temp.c_str());
        return e;
    };
    const bool flushing = flush == FlushWhen::Always || replacing;
    if (auto e = writeAll(file.get(), bytes))
        return fail(*e);
    if (flushing && !FlushFileBuffers(file.get()))
        return fail(errorFromWindows(GetLastError()));
    if (!file.reset())
        return fail(errorFromWindows(GetLastError()));
    // A hidden or system settings file stays so.
    const DWORD kept = replacing ? old &
            (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                                 : 0;
    if (kept != 0)
        SetFileAttributesW(temp.c_str(), kept);

    // Another program (a reader, a virus scanner) that has the file open
    // without sharing its deletion holds the rename off for a moment.
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(temp.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | (flushing ? MOVEFILE_WRITE_THROUGH : 0)))
            return std::nullopt;
        const DWORD e = GetLastError();
        const bool transient =
            e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION;
        if (!transient || attempt == 50)
            return fail(errorFromWindows(e));
        Sleep(20);
    }
}

#else

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the close went well (it can report a late write failure).
    bool reset()
    {
        const bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

// The file a path finally names, following symbolic links (a link may point to
// a file that does not exist yet). Writing replaces that file, so the links stay.
std::optional<Error> followLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return std::nullopt;  // a new file; a missing folder is reported when writing
            return errorFromErrno(errno);
        }
        if (!S_ISLNK(st.st_mode))
            return std::nullopt;
        std::string link(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 256, '\0');
        for (;;) {
            const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
            if (n < 0)
                return errorFromErrno(errno);
            if (static_cast<std::size_t>(n) < link.size()) {
                link.resize(static_cast<std::size_t>(n));
                break;
            }
            link.resize(link.size() * 2);
        }
        if (!link.empty() && link.front() == '/')
            target = link;
        else
            target = ParentFolder(target) + "/" + link;
    }
    return errorFromErrno(ELOOP);
}

std::optional<Error> writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file rewritten where it is: the fallback that keeps its owner. The new
// content goes over the old, the rest is cut off, and all is flushed to disk.
std::optional<Error> writeInPlace(const std::string& target, std::string_view bytes)
{
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0)
        return errorFromErrno(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return errorFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return makeError(err::PathFileAccessError);
    if (auto e = writeAll(fd.get(), bytes))
        return e;
    if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd.get()) != 0)
        return errorFromErrno(errno);
    if (!fd.reset())
        return errorFromErrno(errno);
    return std::nullopt;
}

// Removes the temporary files that killed writers of this file left: the
// user's own regular files of the writer's name pattern whose process is gone.
void removeStaleTemporaries(const std::string& folder, const std::string& fileName)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const uid_t me = ::geteuid();
    const unsigned long long self = static_cast<unsigned long long>(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        unsigned long long pid = 0;
        if (!isTemporaryFileName(entry->d_name, fileName, pid) || pid == self)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != me)
            continue;
        // No such process: the writer was killed. A process of another user
        // answers "not permitted" and its file stays.
        const bool gone = pid > 0x7FFFFFFFull || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (gone)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

std::optional<Error> readWholeFile(const std::string& path, std::string& data, bool& missing,
                                   std::size_t maxBytes)
{
    missing = false;
    data.clear();
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // opening some devices does something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            missing = true;
            return std::nullopt;
        }
        return errorFromErrno(errno);
    }
    if (!S_ISREG(st.st_mode))
        return makeError(err::PathFileAccessError);

    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            missing = true;
            return std::nullopt;
        }
        return errorFromErrno(errno);
    }
    // The path may name something else by now.
    if (::fstat(fd.get(), &st) != 0)
        return errorFromErrno(errno);
    if (!S_ISREG(st.st_mode))
        return makeError(err::PathFileAccessError);
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes)
        return makeError(err::OutOfMemory);

    data.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errorFromErrno(errno);
        }
        if (n == 0)
            break;
        if (static_cast<std::size_t>(n) > maxBytes - data.size())
            return makeError(err::OutOfMemory);  // grew while being read
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

std::optional<Error> writeFileAtomically(const std::string& path, std::string_view bytes, FlushWhen flush)
{
    std::string target;
    if (auto e = followLinks(path, target))
        return e;

    struct stat old {};
    bool replacing = false;
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return errorFromErrno(EISDIR);
        if (!S_ISREG(old.st_mode))
            return makeError(err::PathFileAccessError);
        // The rename below would replace a read-only file too; a read-only
        // settings file is meant to stay as it is. A file that nobody may write
        // counts as read-only even for the superuser, who passes every access test.
        if ((old.st_mode & 0222) == 0)
            return makeError(err::PermissionDenied);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return errorFromErrno(errno);
        replacing = true;
    } else if (errno != ENOENT) {
        return errorFromErrno(errno);
    }

    const std::string folder = ParentFolder(target);
    const std::string name = FileNamePart(target);
    removeStaleTemporaries(folder, name);

    std::string temp;
    int raw = -1;
    for (int attempt = 0; raw < 0; ++attempt) {
        temp = folder + "/" + temporaryName(name, static_cast<unsigned long long>(::getpid()), attempt);
        // 0666 less the umask: what a newly created settings file gets.
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw >= 0 || (errno == EEXIST && attempt + 1 < kTemporaryAttempts))
            continue;
        // A folder that exists but makes no files (such as /proc) says ENOENT too.
        if (errno == ENOENT)
            return makeError(isFolder(folder) ? err::PathFileAccessError : err::PathNotFound);
        return errorFromErrno(errno);
    }
    FileDescriptor fd(raw);

    const auto discard = [&temp, &fd]() {
        fd.reset();
        ::unlink(temp.c_str());
    };
    const auto fail = [&discard](Error e) -> std::optional<Error> {
        discard();
        return e;
    };
    if (replacing) {
        // The new file must have the old one's owner and group. Only the
        // superuser can give a file away; anyone else saving someone else's
        // file (one they may write) rewrites it in place, which keeps its owner.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
                discard();
                return writeInPlace(target, bytes);
            }
        }
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0)
            return fail(errorFromErrno(errno));
    }
    const bool flushing = flush == FlushWhen::Always || replacing;
    if (auto e = writeAll(fd.get(), bytes))
        return fail(*e);
    if (flushing && ::fsync(fd.get()) != 0)
        return fail(errorFromErrno(errno));
    if (!fd.reset())
        return fail(errorFromErrno(errno));
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        discard();
        // A sticky folder (such as /tmp) lets only a file's owner replace it;
        // the file itself may still be written.
        if (replacing && (e == EPERM || e == EACCES))
            return writeInPlace(target, bytes);
        return errorFromErrno(e);
    }

    if (!flushing)
        return std::nullopt;
    // Makes the rename itself survive a power cut. The new content is already in
    // place, so a folder that cannot be synced is no failure of the save.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0 && ::fsync(dir.get()) != 0) {
        // nothing more to do
    }
    return std::nullopt;
}

#endif

}  // namespace stampel
