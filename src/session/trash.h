#pragma once
// Moving a file to the desktop's Trash, in the freedesktop.org layout that
// file managers share: the file goes into the Trash folder's files/,
// and a .trashinfo file in its info/ says where it came from and when, so the
// file manager can put it back. A Trash that cannot be used keeps the file:
// it never turns into a deletion.

#include <string>

#include "core/datetime.h"
#include "core/message.h"

namespace stampel {

// Where the Trash is.
struct TrashPlace {
    // The home Trash, "$XDG_DATA_HOME/Trash" ("~/.local/share/Trash"), an
    // absolute path; empty when the environment names none.
    std::string homeTrash;
    Message why;  // why there is none
    // A file on another file system than the home Trash goes to that file
    // system's own Trash folder ("$topdir/.Trash/$uid" or "$topdir/.Trash-$uid");
    // without this it is kept.
    bool topDirTrashes = true;
    // Tests: the top folder to use for a file on another file system, in place
    // of the mount point of its file system.
    std::string topDirOverride;
};

// The Trash as the environment names it: XDG_DATA_HOME when it is an absolute
// path, else HOME's .local/share when that is one; neither: no home Trash.
TrashPlace trashPlaceFromEnvironment();

struct TrashOutcome {
    bool moved = false;
    std::string trashedAs;  // the file's path in the Trash (.../Trash/files/NAME)
    std::string why;  // why it was kept
};

// Moves the regular file `path` to the Trash, `deletedAt` (local time) as its
// deletion date. The folders of the Trash are made first when they are
// missing (the data folder too). The file keeps its name in the Trash unless
// that is taken there ("RPT260301.2.log"). It fails, and the file stays where
// it was, when the home Trash is unknown or on another file system and the
// file system's own Trash cannot be used, when a folder cannot be made or
// written, or when the move fails; nothing ever falls back to deleting it.
// Windows: not supported here; the file is kept.
TrashOutcome moveToTrash(const std::string& path, const LocalDateTime& deletedAt, const TrashPlace& place);

}  // namespace stampel
