#pragma once
// Reading a whole file, and replacing a whole file so that it is never seen
// half written. Both platforms' forms live here side by side. Paths are UTF-8
// text on every platform (on Windows they are converted to UTF-16 at the
// system call).

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"

namespace stampel {

// Reads the whole file into `data`. A missing file is no failure: `missing`
// comes back true and `data` empty. Only a regular file is read: a folder, a
// FIFO, a device (also through a symbolic link) is 75 Path/File access error,
// found without waiting on it. A file larger than `maxBytes` is 7 Out of
// memory, found before it is read. Any other failure gives an Error.
std::optional<Error> readWholeFile(const std::string& path, std::string& data, bool& missing,
                                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Writes `bytes` so that the file on disk is always either the old or the new
// content: a temporary file of this process's own in the same folder
// (".<name>.<process id>.<n>.tmp") is written, flushed to disk and renamed over
// the old one in one step. Temporary files of that pattern left by writers that
// were killed (their process is gone; on POSIX only the user's own) are removed
// on the way.
//
// The old file's permission bits, owner and group stay. Where the new file
// cannot be given them (someone else's file that this user may write) or the
// folder refuses the rename (a sticky folder such as /tmp), the file is
// rewritten in place instead (written, truncated to the new length, flushed),
// so it keeps its owner; that write is not atomic. A symbolic link is written
// through to its target and stays a link.
//
// Failures (read-only file or folder, missing folder, full disk) come back as
// an Error (70 Permission denied, 76 Path not found, 75 Path/File access error
// for a folder that exists but refuses new files, 61 Disk full, ...), and no
// temporary file is left behind.
//
// With FlushWhen::Replacing a new file is not flushed: a power cut soon after
// may take the new file, but never an old one, which is still flushed before
// it is replaced. For files the user makes again at will (a saved log).
enum class FlushWhen { Always, Replacing };
std::optional<Error> writeFileAtomically(const std::string& path, std::string_view bytes,
                                         FlushWhen flush = FlushWhen::Always);

// Whether `entry` (a file name) is the name of a temporary file that
// writeFileAtomically makes for the file `fileName`: ".<fileName>.<pid>.<n>.tmp".
// Gives the process id through `pid`.
bool isTemporaryFileName(std::string_view entry, std::string_view fileName, unsigned long long& pid);

}  // namespace stampel
