#include "session/fileactions.h"

#include "core/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#endif

namespace stampel {

#ifdef _WIN32

std::optional<Error> makeFolders(const std::string& path)
{
    const std::wstring wide = SystemPath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? std::nullopt
                                                       : std::optional(makeError(err::PathFileAccessError));
    const std::string parent = ParentFolder(path);
    if (parent != path && parent != ".") {
        if (auto e = makeFolders(parent))
            return e;
    }
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return errorFromWindows(GetLastError());
    return std::nullopt;
}

std::optional<bool> sameFileSystem(const std::string& a, const std::string& b)
{
    wchar_t va[MAX_PATH + 1];
    wchar_t vb[MAX_PATH + 1];
    if (!GetVolumePathNameW(SystemPath(a).c_str(), va, MAX_PATH + 1) ||
        !GetVolumePathNameW(SystemPath(b).c_str(), vb, MAX_PATH + 1))
        return std::nullopt;
    return CompareStringOrdinal(va, -1, vb, -1, TRUE) == CSTR_EQUAL;
}

CreateOutcome createEmptyLike(const std::string& path, const std::string&, Error& failure)
{
    const HANDLE h = CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS)
            return CreateOutcome::AlreadyThere;
        failure = errorFromWindows(e);
        return CreateOutcome::Failed;
    }
    CloseHandle(h);
    return CreateOutcome::Created;
}

CopyTruncateResult copyThenTruncate(const std::string&, const std::string&,
                                    const std::function<std::optional<std::int64_t>()>&)
{
    // A file held open is not renamed here at all (see findOpenWriters).
    CopyTruncateResult r;
    r.failure = Error{err::PathFileAccessError, "Copying a file that is held open is not supported here"};
    return r;
}

std::optional<Error> deleteFile(const std::string& path)
{
    if (DeleteFileW(SystemPath(path).c_str()))
        return std::nullopt;
    return errorFromWindows(GetLastError());
}

#else

namespace {

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies what `in` holds from `offset` on to the end of `out`: the bytes
// copied, or -1 with errno.
std::int64_t copyRest(int in, int out, std::int64_t offset)
{
    char buf[65536];
    std::int64_t total = 0;
    for (;;) {
        const ssize_t n = ::pread(in, buf, sizeof buf, static_cast<off_t>(offset + total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            return total;
        if (!writeAll(out, buf, static_cast<std::size_t>(n)))
            return -1;
        total += n;
    }
}

// The copy is given up as long as the size keeps growing after this many
// rounds: it is emptied all the same, and what came after the last round is
// counted as lost.
constexpr int kCopyRounds = 50;

}  // namespace

std::optional<Error> makeFolders(const std::string& path)
{
    if (isFolder(path))
        return std::nullopt;
    const std::string parent = ParentFolder(path);
    if (parent != path && parent != ".") {
        if (auto e = makeFolders(parent))
            return e;
    }
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
        return errorFromErrno(errno);
    if (!isFolder(path))
        return errorFromErrno(ENOTDIR);
    return std::nullopt;
}

std::optional<bool> sameFileSystem(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return std::nullopt;
    return sa.st_dev == sb.st_dev;
}

CreateOutcome createEmptyLike(const std::string& path, const std::string& like, Error& failure)
{
    struct stat st {};
    const bool known = ::stat(like.c_str(), &st) == 0;
    const mode_t mode = known ? (st.st_mode & 0777) : 0644;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EEXIST)
            return CreateOutcome::AlreadyThere;
        failure = errorFromErrno(errno);
        return CreateOutcome::Failed;
    }
    if (known) {
        // The owner as well, where this process may give it (root may);
        // the permissions without the umask's cut.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Kept with this process's owner and group.
        }
        ::fchmod(fd, mode);
    }
    ::close(fd);
    return CreateOutcome::Created;
}

CopyTruncateResult copyThenTruncate(const std::string& from, const std::string& to,
                                    const std::function<std::optional<std::int64_t>()>& writersEnd)
{
    CopyTruncateResult r;
    const int in = ::open(from.c_str(), O_RDWR | O_CLOEXEC);
    if (in < 0) {
        r.failure = errorFromErrno(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.failure = errorFromErrno(errno ? errno : EINVAL);
        ::close(in);
        return r;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        r.failure = errno == EEXIST ? makeError(err::FileAlreadyExists) : errorFromErrno(errno);
        ::close(in);
        return r;
    }
    ::fchmod(out, st.st_mode & 0777);
    const auto giveUp = [&](int e) {
        r.failure = errorFromErrno(e);
        ::close(out);
        ::unlink(to.c_str());
        ::close(in);
        return r;
    };

    // Copy until a round finds nothing new after the copy was synced.
    bool synced = false;
    for (int round = 0; round < kCopyRounds; ++round) {
        const std::int64_t n = copyRest(in, out, r.copied);
        if (n < 0)
            return giveUp(errno);
        r.copied += n;
        if (n == 0 && synced)
            break;
        if (n == 0 || round + 1 == kCopyRounds) {
            if (::fsync(out) != 0)
                return giveUp(errno);
            synced = true;
        } else {
            synced = false;
        }
    }
    if (!synced && ::fsync(out) != 0)
        return giveUp(errno);
    // The size right before the truncate, and the writers' positions right
    // after it: what arrived after the last copy is lost, and counted.
    struct stat before {};
    const bool sized = ::fstat(in, &before) == 0;
    if (::ftruncate(in, 0) != 0) {
        // The input keeps its bytes: the copy would only double them.
        return giveUp(errno);
    }
    const std::optional<std::int64_t> writers = writersEnd ? writersEnd() : std::nullopt;
    struct stat after {};
    const bool afterKnown = ::fstat(in, &after) == 0;
    std::int64_t end = sized ? static_cast<std::int64_t>(before.st_size) : r.copied;
    // A position beyond what was written since the truncate is one from before it.
    r.lostExact = writers && afterKnown && (after.st_size == 0 || *writers > after.st_size);
    if (r.lostExact)
        end = std::max(end, *writers);
    r.lost = std::max<std::int64_t>(0, end - r.copied);
    // Synced already: the copy is complete whatever its close says.
    ::close(out);
    ::close(in);
    return r;
}

std::optional<Error> deleteFile(const std::string& path)
{
    if (::unlink(path.c_str()) == 0)
        return std::nullopt;
    return errorFromErrno(errno);
}

#endif

}  // namespace stampel
