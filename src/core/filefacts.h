#pragma once
// What the program needs to know of one file beyond its name: which file it
// is (so that an undo moves back the very file it renamed, not another one
// that took its name since), its size and its last change, and whether a
// folder takes new names. Both platforms' forms live here side by side.

#include <cstdint>
#include <optional>
#include <string>

namespace stampel {

struct FileFacts {
    // The file itself: its device and its inode (on Windows the volume's
    // serial number and the file index).
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // What may change while it stays the same file.
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // last change, nanoseconds since 1970

    bool sameFile(const FileFacts& other) const { return device == other.device && inode == other.inode; }
    friend bool operator==(const FileFacts&, const FileFacts&) = default;
};

// The path itself (a symbolic link is the link, as a rename moves the link);
// none when nothing bears the name or it cannot be looked at.
std::optional<FileFacts> fileFacts(const std::string& path);

// Whether new names can be made in the folder (and old ones removed): it is
// a folder, and this user may write into it.
bool folderWritable(const std::string& folder);

}  // namespace stampel
