#include "core/filefacts.h"

#include "core/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace stampel {

#ifdef _WIN32

std::optional<FileFacts> fileFacts(const std::string& path)
{
    // Opened for no access at all: the file's facts can be read even while
    // another program holds it open without sharing.
    const HANDLE h = CreateFileW(
        SystemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    FileFacts id;
    id.device = info.dwVolumeSerialNumber;
    id.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.size =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    // FILETIME counts 100-nanosecond steps since 1601.
    const std::uint64_t ticks = (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime;
    constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000LL;
    id.modifiedNs = (static_cast<std::int64_t>(ticks) - kTicksFrom1601To1970) * 100;
    return id;
}

bool folderWritable(const std::string& folder)
{
    const DWORD attributes = GetFileAttributesW(SystemPath(folder).c_str());
    // A folder's read-only mark does not stop new files in it; only its
    // access list does, which the rename itself finds out.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

#else

std::optional<FileFacts> fileFacts(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    FileFacts id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return id;
}

bool folderWritable(const std::string& folder)
{
    struct stat st {};
    // Writing and searching it: both are needed to add a name to a folder.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        ::access(folder.c_str(), W_OK | X_OK) == 0;
}

#endif

}  // namespace stampel
