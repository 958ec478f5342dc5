#include "session/trash.h"

#ifdef _WIN32

namespace stampel {

TrashPlace trashPlaceFromEnvironment()
{
    return TrashPlace{{}, STAMPEL_TEXT("stampel::Trash", "the Recycle Bin is not supported here"), false, {}};
}

TrashOutcome moveToTrash(const std::string&, const LocalDateTime&, const TrashPlace&)
{
    // The Recycle Bin's shell functions delete a file outright where the bin
    // cannot take it; a file that is kept is the safe answer until a form
    // that never deletes is written.
    return TrashOutcome{false, {}, "the Recycle Bin is not supported here"};
}

}  // namespace stampel

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/error.h"
#include "core/paths.h"
#include "session/rename.h"

namespace stampel {

namespace {

std::string systemText(int e)
{
    return errorFromErrno(e).description;
}

std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf))
        return {};
    return std::string(buf) + "/" + path;
}

bool isFolder(const std::string& path, bool followLink)
{
    struct stat st {};
    const int r = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    return r == 0 && S_ISDIR(st.st_mode);
}

// Makes `path` and the folders above it that are missing; 0 or the errno.
int makeFolders(const std::string& path, mode_t mode)
{
    if (isFolder(path, true))
        return 0;
    const std::string parent = ParentFolder(path);
    if (parent != path && parent != ".") {
        if (const int e = makeFolders(parent, mode))
            return e;
    }
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        return errno;
    return isFolder(path, true) ? 0 : ENOTDIR;
}

// The device of `path`, or of the nearest folder above it that exists.
bool deviceOfNearest(std::string path, dev_t& dev)
{
    for (;;) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            dev = st.st_dev;
            return true;
        }
        const std::string parent = ParentFolder(path);
        if (parent == path || parent == ".")
            return false;
        path = parent;
    }
}

// The top folder of the file system that holds `folder`: its mount point.
std::string mountPoint(const std::string& folder)
{
    char buf[PATH_MAX];
    if (!::realpath(folder.c_str(), buf))
        return {};
    std::string at = buf;
    struct stat st {};
    if (::stat(at.c_str(), &st) != 0)
        return {};
    while (at != "/") {
        const std::string parent = ParentFolder(at);
        struct stat up {};
        if (::stat(parent.c_str(), &up) != 0 || up.st_dev != st.st_dev)
            break;
        at = parent;
    }
    return at;
}

// The file system's own Trash folder under `top` for this user, made when
// needed: "$top/.Trash/$uid" when "$top/.Trash" is a real folder with the
// sticky bit (set up by the administrator), else "$top/.Trash-$uid".
bool topDirTrash(const std::string& top, std::string& trash, std::string& why)
{
    const std::string uid = std::to_string(::geteuid());
    const std::string shared = (top == "/" ? "" : top) + "/.Trash";
    struct stat st {};
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        trash = shared + "/" + uid;
        if ((::mkdir(trash.c_str(), 0700) == 0 || errno == EEXIST) && isFolder(trash, false))
            return true;
    }
    trash = (top == "/" ? "" : top) + "/.Trash-" + uid;
    if (::mkdir(trash.c_str(), 0700) != 0 && errno != EEXIST) {
        why = "its file system's Trash folder " + trash + " cannot be made: " + systemText(errno);
        return false;
    }
    if (::lstat(trash.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        why = "its file system's Trash folder " + trash + " is not a folder of this user's";
        return false;
    }
    return true;
}

// A path in a .trashinfo file: every byte but the unreserved ones and "/"
// written as %XX.
std::string percentEncoded(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '_' || c == '.' || c == '~' || c == '!' || c == '*' || c == '\'' ||
            c == '(' || c == ')';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string twoDigits(int v)
{
    return (v < 10 ? "0" : "") + std::to_string(v);
}

std::string deletionDate(const LocalDateTime& t)
{
    return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) + "T" +
        twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

// The n-th name to try in the Trash: the name, then "RPT260301.2.log", ...
std::string candidateName(const std::string& name, int n)
{
    if (n == 1)
        return name;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return name + "." + std::to_string(n);
    return name.substr(0, dot) + "." + std::to_string(n) + name.substr(dot);
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

TrashPlace trashPlaceFromEnvironment()
{
    TrashPlace place;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    if (dataHome && dataHome[0] == '/')
        place.homeTrash = std::string(dataHome) + "/Trash";
    else if (home && home[0] == '/')
        place.homeTrash = std::string(home) + "/.local/share/Trash";
    else
        place.why = STAMPEL_TEXT("stampel::Trash", "neither XDG_DATA_HOME nor HOME names an absolute folder");
    return place;
}

TrashOutcome moveToTrash(const std::string& path, const LocalDateTime& deletedAt, const TrashPlace& place)
{
    TrashOutcome out;
    const std::string file = absolutePath(path);
    struct stat st {};
    if (file.empty() || ::lstat(file.c_str(), &st) != 0) {
        out.why = "it cannot be found: " + systemText(errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.why = "it is not a regular file";
        return out;
    }

    // The home Trash takes files of its own file system; others go to the
    // Trash of theirs, whose paths are kept relative to its top folder.
    std::string trash;
    std::string top;
    dev_t homeDevice = 0;
    if (place.homeTrash.empty() || place.homeTrash.front() != '/') {
        if (!place.topDirTrashes) {
            out.why =
                "there is no Trash folder: " + (place.why.empty() ? "no absolute path" : place.why.english());
            return out;
        }
    } else if (deviceOfNearest(place.homeTrash, homeDevice) && homeDevice == st.st_dev) {
        trash = place.homeTrash;
    }
    if (trash.empty()) {
        if (!place.topDirTrashes) {
            out.why = "it is on another file system than the Trash (" + place.homeTrash + ")";
            return out;
        }
        top = place.topDirOverride.empty() ? mountPoint(ParentFolder(file)) : place.topDirOverride;
        if (top.empty()) {
            out.why = "the top folder of its file system cannot be found";
            return out;
        }
        if (!topDirTrash(top, trash, out.why)) {
            out.why = "it is on another file system than the Trash, and " + out.why;
            return out;
        }
    }

    const std::string files = trash + "/files";
    const std::string info = trash + "/info";
    for (const std::string& folder : {files, info}) {
        if (const int e = makeFolders(folder, 0700)) {
            out.why = "the Trash folder " + folder + " cannot be made: " + systemText(e);
            return out;
        }
    }
    struct stat filesSt {};
    if (::stat(files.c_str(), &filesSt) != 0 || filesSt.st_dev != st.st_dev) {
        out.why = "the Trash folder " + files + " is on another file system";
        return out;
    }

    std::string originalPath = file;
    if (!top.empty() && top != "/" && file.compare(0, top.size() + 1, top + "/") == 0)
        originalPath = file.substr(top.size() + 1);
    const std::string text = "[Trash Info]\nPath=" + percentEncoded(originalPath) +
        "\nDeletionDate=" + deletionDate(deletedAt) + "\n";
    const std::string name = FileNamePart(file);
    for (int n = 1; n <= 1000; ++n) {
        const std::string candidate = candidateName(name, n);
        const std::string infoPath = info + "/" + candidate + ".trashinfo";
        // The info file is made first, and exclusively: it holds the name.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            out.why = "the Trash's info folder cannot be written: " + systemText(errno);
            return out;
        }
        const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
        const int writeErr = errno;
        ::close(fd);
        if (!written) {
            ::unlink(infoPath.c_str());
            out.why = "the Trash's info file cannot be written: " + systemText(writeErr);
            return out;
        }
        const std::string target = files + "/" + candidate;
        const auto failure = RenameNoReplace(file, target);
        if (!failure) {
            out.moved = true;
            out.trashedAs = target;
            return out;
        }
        ::unlink(infoPath.c_str());
        if (failure->number != err::FileAlreadyExists) {
            out.why = "it cannot be moved there: " + failure->description;
            return out;
        }
    }
    out.why = "every name for it in the Trash is taken";
    return out;
}

}  // namespace stampel

#endif
