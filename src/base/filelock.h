#pragma once
// A lock on a file that this process holds until it lets go or ends, however
// it ends, so that no lock is ever left behind for a later start to judge
// stale. Both platforms' forms live side by side in filelock.cpp. Paths are
// UTF-8 text on every platform.

#include <cstdint>
#include <optional>
#include <string>

namespace stampel {

// The system's handle on a locked file: a file descriptor here, a file
// HANDLE on Windows.
using FileLockHandle = std::intptr_t;
inline constexpr FileLockHandle kNoFileLock = -1;

enum class FileLockResult {
    Locked,  // this process holds it now
    Busy,  // another process holds it
    CannotOpen,  // the file could neither be opened nor made
    CannotLock,  // the file opened, but the system would not lock it
};

// Opens `path`, making it (for its owner alone) when it is missing, and locks
// it without waiting. `handle` is set for Locked and kNoFileLock otherwise;
// `why` gets the system's text for CannotOpen and CannotLock. A second lock on
// the same file from this process is Busy too. Child processes do not inherit
// the lock.
FileLockResult lockFileForProcess(const std::string& path, FileLockHandle& handle, std::string& why);

// Lets go of the lock and closes its file; kNoFileLock does nothing.
void releaseFileLock(FileLockHandle handle);

// The same, and the lock file `path` goes too, so that locks named after
// passing things (a file's identity) do not pile up in the folder. The name
// is removed while the lock is still held; lockFileForProcess makes sure that
// the file it locked is still the one under the name, so a process that
// opened the file just before it went tries again with a new one.
void releaseAndRemoveFileLock(FileLockHandle handle, const std::string& path);

// What makes a file itself, whichever path leads to it (a hard link, a
// symbolic link, a folder mounted twice): its device and inode number here,
// its volume serial number and file index on Windows.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the existing file or folder at `path`, symbolic links
// followed; nothing, with the system's text in `why`, when there is none.
std::optional<FileIdentity> fileIdentity(const std::string& path, std::string& why);

// The absolute path of an existing file or folder with every symbolic link
// and every "." and ".." step resolved; empty, with the system's text in
// `why`, when there is none.
std::string resolvedFilePath(const std::string& path, std::string& why);

}  // namespace stampel
