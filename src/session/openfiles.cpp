#include "session/openfiles.h"

#include <atomic>

namespace stampel {
namespace {

// The ticks under way (nested) and which tick's look a kept look is.
std::atomic<int> ticksUnderWay{0};
std::atomic<unsigned long long> tickNumber{0};

}  // namespace

OneLookPerTick::OneLookPerTick()
{
    if (ticksUnderWay++ == 0)
        ++tickNumber;
}

OneLookPerTick::~OneLookPerTick()
{
    --ticksUnderWay;
}

}  // namespace stampel

#ifdef _WIN32

namespace stampel {

std::vector<OpenWriter> findOpenWriters(const std::string&, int)
{
    // A file open elsewhere without sharing its deletion cannot be renamed
    // here at all: the rename fails and says so.
    return {};
}

bool canTellOpenWriters()
{
    return false;
}

WriterPositions::WriterPositions(const std::string&, const std::vector<OpenWriter>&) {}

WriterPositions::~WriterPositions() = default;

std::optional<std::int64_t> WriterPositions::furthest() const
{
    return std::nullopt;
}

}  // namespace stampel

#else

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace stampel {

namespace {

// A file by what names it on its file system.
using FileId = std::pair<dev_t, ino_t>;
// Where a file is open: the process and its descriptor.
using Holder = std::pair<int, int>;

bool isNumber(const char* s)
{
    if (*s == '\0')
        return false;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9')
            return false;
    }
    return true;
}

// Every regular file this user's other processes hold open, by file.
std::multimap<FileId, Holder> scanOpenFiles()
{
    std::multimap<FileId, Holder> open;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return open;
    const uid_t me = ::geteuid();
    const int self = static_cast<int>(::getpid());
    while (const dirent* e = ::readdir(proc)) {
        if (!isNumber(e->d_name))
            continue;
        const int pid = std::atoi(e->d_name);
        struct stat st {};
        if (pid == self || ::fstatat(::dirfd(proc), e->d_name, &st, 0) != 0 || st.st_uid != me)
            continue;
        const std::string fdPath = std::string("/proc/") + e->d_name + "/fd";
        DIR* fds = ::opendir(fdPath.c_str());
        if (!fds)
            continue;
        while (const dirent* f = ::readdir(fds)) {
            if (!isNumber(f->d_name))
                continue;
            // What the descriptor names, followed through its link.
            struct stat target {};
            if (::fstatat(::dirfd(fds), f->d_name, &target, 0) == 0 && S_ISREG(target.st_mode))
                open.emplace(FileId{target.st_dev, target.st_ino}, Holder{pid, std::atoi(f->d_name)});
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return open;
}

// The file's first bytes; nothing where it cannot be opened.
std::optional<std::string> readSmallFileIfThere(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "re");
    if (!f)
        return std::nullopt;
    char buf[512];
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return std::string(buf, n);
}

std::string readSmallFile(const std::string& path)
{
    return readSmallFileIfThere(path).value_or(std::string());
}

// The descriptor's open flags, as fdinfo gives them (octal); -1 when unknown.
long openFlags(int pid, int fd)
{
    const std::string info = readSmallFile("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
    const auto at = info.find("flags:");
    if (at == std::string::npos)
        return -1;
    return std::strtol(info.c_str() + at + 6, nullptr, 8);
}

// Nothing once the process is gone.
std::optional<std::string> commandName(int pid)
{
    std::optional<std::string> name = readSmallFileIfThere("/proc/" + std::to_string(pid) + "/comm");
    while (name && !name->empty() && (name->back() == '\n' || name->back() == '\r'))
        name->pop_back();
    return name;
}

}  // namespace

bool canTellOpenWriters()
{
    return true;
}

std::vector<OpenWriter> findOpenWriters(const std::string& path, int reuseMs)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};

    static std::mutex lock;
    static std::multimap<FileId, Holder> kept;
    static std::chrono::steady_clock::time_point keptAt;
    static bool haveKept = false;
    static unsigned long long keptForTick = 0;  // 0: taken outside a tick
    std::vector<Holder> holders;
    {
        const std::lock_guard<std::mutex> guard(lock);
        const auto now = std::chrono::steady_clock::now();
        const unsigned long long tick = ticksUnderWay > 0 ? tickNumber.load() : 0;
        const bool stale = tick != 0 ? keptForTick != tick
                                     : reuseMs <= 0 || now - keptAt > std::chrono::milliseconds(reuseMs);
        if (!haveKept || stale) {
            kept = scanOpenFiles();
            keptAt = now;
            keptForTick = tick;
            haveKept = true;
        }
        const auto range = kept.equal_range(FileId{st.st_dev, st.st_ino});
        for (auto it = range.first; it != range.second; ++it)
            holders.push_back(it->second);
    }

    std::vector<OpenWriter> writers;
    for (const auto& [pid, fd] : holders) {
        // A scan kept from a moment ago may name a descriptor since closed,
        // or opened again on another file that took the freed inode number.
        struct stat now {};
        const std::string fdPath = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
        if (::stat(fdPath.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)
            continue;
        const long flags = openFlags(pid, fd);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
            continue;
        if (!writers.empty() && writers.back().pid == pid) {
            // A process with the file open twice: appending only if every write does.
            writers.back().appends = writers.back().appends && (flags & O_APPEND) != 0;
            continue;
        }
        // A process that ended since its descriptor was looked at (a short-lived
        // child of the writer, say) holds nothing any more.
        std::optional<std::string> name = commandName(pid);
        if (!name)
            continue;
        writers.push_back(OpenWriter{pid, std::move(*name), (flags & O_APPEND) != 0});
    }
    return writers;
}

WriterPositions::WriterPositions(const std::string& path, const std::vector<OpenWriter>& writers)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return;
    for (const OpenWriter& w : writers) {
        const std::string fdPath = "/proc/" + std::to_string(w.pid) + "/fd";
        DIR* fds = ::opendir(fdPath.c_str());
        if (!fds)
            continue;
        while (const dirent* f = ::readdir(fds)) {
            struct stat target {};
            if (!isNumber(f->d_name) || ::fstatat(::dirfd(fds), f->d_name, &target, 0) != 0 ||
                target.st_dev != st.st_dev || target.st_ino != st.st_ino)
                continue;
            const long flags = openFlags(w.pid, std::atoi(f->d_name));
            if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
                continue;
            const std::string info = "/proc/" + std::to_string(w.pid) + "/fdinfo/" + f->d_name;
            const int fd = ::open(info.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0)
                infos_.push_back(fd);
        }
        ::closedir(fds);
    }
}

WriterPositions::~WriterPositions()
{
    for (const int fd : infos_)
        ::close(fd);
}

std::optional<std::int64_t> WriterPositions::furthest() const
{
    if (infos_.empty())
        return std::nullopt;
    std::int64_t most = 0;
    for (const int fd : infos_) {
        // Read again from the start, the text is made afresh: "pos:\t1234\nflags:...".
        char buf[256];
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        if (n <= 0)
            return std::nullopt;
        buf[n] = '\0';
        const char* pos = std::strstr(buf, "pos:");
        if (!pos)
            return std::nullopt;
        most = std::max<std::int64_t>(most, std::strtoll(pos + 4, nullptr, 10));
    }
    return most;
}

}  // namespace stampel

#endif

namespace stampel {

std::string openWritersText(const std::vector<OpenWriter>& writers)
{
    std::string text;
    for (const OpenWriter& w : writers) {
        if (!text.empty())
            text += ", ";
        text += "PID " + std::to_string(w.pid) + " (" + w.name + ")";
    }
    return text;
}

}  // namespace stampel
