#include "session/rename.h"

#include <cerrno>
#include <cstdio>

#include "core/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace stampel {

#ifdef _WIN32

std::optional<Error> RenameNoReplace(const std::string& from, const std::string& to)
{
    const std::wstring source = SystemPath(from);
    // Without MOVEFILE_REPLACE_EXISTING the system refuses an existing target.
    if (MoveFileExW(source.c_str(), SystemPath(to).c_str(), MOVEFILE_COPY_ALLOWED))
        return std::nullopt;
    const DWORD e = GetLastError();
    // A missing folder on either side: only a missing input file "does not exist".
    if ((e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) &&
        GetFileAttributesW(source.c_str()) != INVALID_FILE_ATTRIBUTES)
        return makeError(err::PathNotFound);
    // Another program holds the file open without letting others delete or
    // rename it (most Windows programs that write a log do): the entry says so.
    if (e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION) {
        Error held = makeError(err::PathFileAccessError);
        held.description += ": " + from + " is open in another program, which does not let it be renamed";
        return held;
    }
    return errorFromWindows(e);
}

#else

namespace {

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

int renameNoReplace(const char* from, const char* to)
{
#ifdef SYS_renameat2
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
    errno = ENOSYS;
    return -1;
#endif
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A rename failure, told apart the way the history pane reports it.
Error describe(int e, const std::string& from)
{
    if (e == ENOENT) {
        // Only a missing input file "does not exist": when it is there, the
        // new name's folder is missing; a missing folder of its own is a path error too.
        struct stat st {};
        if (::lstat(from.c_str(), &st) == 0)
            return makeError(err::PathNotFound);
        if (::stat(ParentFolder(from).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return makeError(err::PathNotFound);
        return makeError(err::FileNotFound);
    }
    return errorFromErrno(e);
}

}  // namespace

std::optional<Error> RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameNoReplace(from.c_str(), to.c_str()) == 0)
        return std::nullopt;
    int e = errno;
    if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP) {
        // The file system cannot rename without replacing: a hard link is
        // refused for an existing name just the same, then the old name goes.
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) == 0)
                return std::nullopt;
            const int unlinkErr = errno;
            ::unlink(to.c_str());
            return describe(unlinkErr, from);
        }
        e = errno;
        if (e == EEXIST || !exists(from))
            return describe(e, from);
        // A file system without hard links either (FAT, some network shares):
        // the name is taken with an exclusive create, then the file moves onto
        // the placeholder, which nobody else can have made.
        const int fd = ::open(to.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0)
            return describe(errno, from);
        ::close(fd);
        if (std::rename(from.c_str(), to.c_str()) == 0)
            return std::nullopt;
        e = errno;
        ::unlink(to.c_str());
        return describe(e, from);
    }
    return describe(e, from);
}

#endif

}  // namespace stampel
