#pragma once
// The file operations around a rename that a session may ask for: making its
// archive folder, telling whether two folders share a file system, making a
// fresh input file, copying a file that a program keeps open and then
// emptying it, and deleting an old dated file. Paths are UTF-8 text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/error.h"

namespace stampel {

// Makes the folder and every missing folder above it.
std::optional<Error> makeFolders(const std::string& path);

// Whether two existing paths lie on one file system (one volume); none when
// either cannot be looked at.
std::optional<bool> sameFileSystem(const std::string& a, const std::string& b);

enum class CreateOutcome { Created, AlreadyThere, Failed };

// Makes an empty file at `path` exclusively, with the permissions (and, where
// it may, the owner) of the file `like`: a file someone made there meanwhile,
// the writing program say, is left as it is.
CreateOutcome createEmptyLike(const std::string& path, const std::string& like, Error& failure);

struct CopyTruncateResult {
    std::optional<Error> failure;  // none: copied, synced and emptied
    std::int64_t copied = 0;  // bytes in the copy
    // Bytes that arrived between the last copy and the truncate: these are lost.
    std::int64_t lost = 0;
    // Whether `lost` is exact. The size right before the truncate misses what
    // arrives in the moment between; the writers' positions right after it
    // tell the file's last end before it, unless a writer has already written
    // again by then. Not exact: `lost` is the least that was lost.
    bool lostExact = true;
};

// Copies `from` to a new file `to`, made exclusively (error 58 when it is
// there), with the same permissions; copies again while the size grows, syncs
// the copy, then empties `from`. A program that appends goes on at the start
// of the emptied file. On a failure the copy is removed and `from` is left as
// it was. `writersEnd`, when given, reads the furthest position of the
// programs appending to `from` (see WriterPositions), right after the
// truncate. Windows: not supported here.
CopyTruncateResult copyThenTruncate(const std::string& from, const std::string& to,
                                    const std::function<std::optional<std::int64_t>()>& writersEnd = {});

// Deletes a regular file.
std::optional<Error> deleteFile(const std::string& path);

}  // namespace stampel
