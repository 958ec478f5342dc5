#pragma once
// A lock on a file that this process holds until it lets go or ends, however
// it ends, so that no lock is ever left behind for a later start to judge
// stale. Both platforms' forms live side by side in filelock.cpp. Paths are
// UTF-8 text on every platform.

#include <cstdint>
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

// The absolute path of an existing file or folder with every symbolic link
// and every "." and ".." step resolved; empty, with the system's text in
// `why`, when there is none.
std::string resolvedFilePath(const std::string& path, std::string& why);

}  // namespace stampel
