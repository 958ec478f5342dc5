#include "base/filelock.h"

#ifdef _WIN32
#include <windows.h>

#include "core/error.h"
#include "core/paths.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

namespace stampel {

namespace {

// A lock file removed from under this process time and again (each holder
// letting go just after the open) is given up after so many tries.
constexpr int kLockTries = 16;

}  // namespace

#ifdef _WIN32

namespace {

std::optional<FileIdentity> identityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

FileLockResult lockFileForProcess(const std::string& path, FileLockHandle& handle, std::string& why)
{
    handle = kNoFileLock;
    for (int attempt = 1;; ++attempt) {
        // Every sharing mode, so that the second process gets as far as the
        // lock and learns that it is taken, rather than failing to open the
        // file. The handle is not inherited by programs this one starts.
        const HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD e = GetLastError();
            // A lock file that its holder removed on letting go refuses every
            // open until the last handle on it is closed: a moment.
            if (e == ERROR_ACCESS_DENIED && attempt < kLockTries) {
                Sleep(10);
                continue;
            }
            why = errorFromWindows(e).description;
            return FileLockResult::CannotOpen;
        }
        // The whole range a file can have; the system drops the lock when the
        // process ends, however it ends.
        OVERLAPPED at{};
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                        &at)) {
            const DWORD e = GetLastError();
            CloseHandle(file);
            if (e == ERROR_LOCK_VIOLATION)
                return FileLockResult::Busy;
            why = errorFromWindows(e).description;
            return FileLockResult::CannotLock;
        }
        // The holder before may have removed the name on letting go, after
        // this open: the lock is then on a file no later process will find.
        std::string ignored;
        const auto held = identityOf(file);
        const auto named = fileIdentity(path, ignored);
        if (held && named && *held == *named) {
            handle = reinterpret_cast<FileLockHandle>(file);
            return FileLockResult::Locked;
        }
        CloseHandle(file);
        if (attempt == kLockTries) {
            why = "the lock file keeps being removed";
            return FileLockResult::CannotLock;
        }
        Sleep(10);
    }
}

void releaseFileLock(FileLockHandle handle)
{
    if (handle != kNoFileLock)
        CloseHandle(reinterpret_cast<HANDLE>(handle));
}

void releaseAndRemoveFileLock(FileLockHandle handle, const std::string& path)
{
    if (handle == kNoFileLock)
        return;
    // Only while the lock is held is the name ours to remove. The name goes
    // when the last handle on the file is closed (at once, where the system
    // removes names the POSIX way).
    DeleteFileW(SystemPath(path).c_str());
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

std::optional<FileIdentity> fileIdentity(const std::string& path, std::string& why)
{
    // No access asked for: only the file's information. Backup semantics let
    // a folder be opened too.
    const HANDLE file =
        CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = errorFromWindows(GetLastError()).description;
        return std::nullopt;
    }
    const auto identity = identityOf(file);
    const DWORD e = GetLastError();
    CloseHandle(file);
    if (!identity)
        why = errorFromWindows(e).description;
    return identity;
}

std::string resolvedFilePath(const std::string& path, std::string& why)
{
    // Opened for no access at all, only to ask for its final name; backup
    // semantics let a folder be opened too.
    const HANDLE file =
        CreateFileW(SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = errorFromWindows(GetLastError()).description;
        return {};
    }
    std::wstring name(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    const DWORD e = GetLastError();
    CloseHandle(file);
    if (n == 0 || n >= name.size()) {
        why = errorFromWindows(n == 0 ? e : ERROR_FILENAME_EXCED_RANGE).description;
        return {};
    }
    name.resize(n);
    // The answer comes in the "\\?\" form; the plain form is what people read,
    // and SystemPath puts the prefix back where a long path needs it.
    if (name.rfind(L"\\\\?\\UNC\\", 0) == 0)
        name = L"\\\\" + name.substr(8);
    else if (name.rfind(L"\\\\?\\", 0) == 0)
        name = name.substr(4);
    return Utf8FromWide(name);
}

#else

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

FileLockResult lockFileForProcess(const std::string& path, FileLockHandle& handle, std::string& why)
{
    handle = kNoFileLock;
    for (int attempt = 1;; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            why = std::strerror(errno);
            return FileLockResult::CannotOpen;
        }
        // flock: the lock belongs to this open file, so it goes with the process
        // however it ends, and a second open of the file is refused even here.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK)
                return FileLockResult::Busy;
            why = std::strerror(e);
            return FileLockResult::CannotLock;
        }
        // The holder before may have removed the name on letting go, after this
        // open: the lock is then on a file no later process will find.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && sameFile(held, named)) {
            handle = fd;
            return FileLockResult::Locked;
        }
        ::close(fd);
        if (attempt == kLockTries) {
            why = "the lock file keeps being removed";
            return FileLockResult::CannotLock;
        }
    }
}

void releaseFileLock(FileLockHandle handle)
{
    if (handle != kNoFileLock)
        ::close(static_cast<int>(handle));
}

void releaseAndRemoveFileLock(FileLockHandle handle, const std::string& path)
{
    if (handle == kNoFileLock)
        return;
    // Only while the lock is held is the name ours to remove.
    ::unlink(path.c_str());
    ::close(static_cast<int>(handle));
}

std::optional<FileIdentity> fileIdentity(const std::string& path, std::string& why)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string resolvedFilePath(const std::string& path, std::string& why)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        why = std::strerror(errno);
        return {};
    }
    std::string result(real);
    std::free(real);
    return result;
}

#endif

}  // namespace stampel
