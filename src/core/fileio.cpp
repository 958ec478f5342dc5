#include "core/fileio.h"

#include <cerrno>
#include <cstdio>

#include "core/paths.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace stampel {

#ifdef _WIN32

std::optional<Error> readWholeFile(const std::string& path, std::string& data, bool& missing)
{
    missing = false;
    data.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errno == ENOENT) {
            missing = true;
            return std::nullopt;
        }
        return errorFromErrno(errno);
    }
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.append(buffer, got);
    const bool failed = std::ferror(f) != 0;
    const int readErrno = errno;
    std::fclose(f);
    if (failed)
        return errorFromErrno(readErrno);
    return std::nullopt;
}

std::optional<Error> writeFileAtomically(const std::string& path, std::string_view bytes)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return makeError(err::PermissionDenied);
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return errno == ENOENT ? makeError(err::PathNotFound) : errorFromErrno(errno);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0
              && _commit(_fileno(f)) == 0;
    const int writeErrno = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(temp.c_str());
        return errorFromErrno(writeErrno);
    }
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD e = GetLastError();
        std::remove(temp.c_str());
        if (e == ERROR_ACCESS_DENIED)
            return makeError(err::PermissionDenied);
        return makeError(err::PathFileAccessError);
    }
    return std::nullopt;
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

}  // namespace

std::optional<Error> readWholeFile(const std::string& path, std::string& data, bool& missing)
{
    missing = false;
    data.clear();
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            missing = true;
            return std::nullopt;
        }
        return errorFromErrno(errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return errorFromErrno(errno);
    if (S_ISDIR(st.st_mode))
        return errorFromErrno(EISDIR);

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
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

std::optional<Error> writeFileAtomically(const std::string& path, std::string_view bytes)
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
    const std::string stem = folder + "/." + FileNamePart(target) + "." + std::to_string(::getpid()) + ".";
    std::string temp;
    int raw = -1;
    for (int attempt = 0; raw < 0; ++attempt) {
        temp = stem + std::to_string(attempt) + ".tmp";
        // 0666 less the umask: what a newly created settings file gets.
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && (errno != EEXIST || attempt == 99))
            return errno == ENOENT ? makeError(err::PathNotFound) : errorFromErrno(errno);
    }
    FileDescriptor fd(raw);

    const auto fail = [&temp, &fd](Error e) -> std::optional<Error> {
        fd.reset();
        ::unlink(temp.c_str());
        return e;
    };
    if (replacing) {
        // The owner only changes when someone else's file is saved with the
        // rights to do so; where that is refused the file still gets saved.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
                // keep going with our own ownership
            }
        }
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0)
            return fail(errorFromErrno(errno));
    }
    if (auto e = writeAll(fd.get(), bytes))
        return fail(*e);
    if (::fsync(fd.get()) != 0)
        return fail(errorFromErrno(errno));
    if (!fd.reset())
        return fail(errorFromErrno(errno));
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail(errorFromErrno(errno));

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
