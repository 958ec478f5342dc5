#pragma once
// The lock that keeps a second `stampel --headless` off a settings file that
// one already runs, whichever path it is given: the same path, a symbolic
// link, a hard link, the folder mounted a second time.
//
// What the lock stands for. A run is refused when another run holds either of
// two locks, both files in the lock folder (the user's runtime folder), none
// beside the settings file:
// - the file's own lock, named after its identity (device and inode), which
//   every hard link shares;
// - the name's lock, named after the identity of the folder that holds the
//   file (links resolved) and the file's name in it.
// The file's lock alone would not do: saving a settings file (this run's own
// LastRename, or the windowed program's Save) writes a new file and renames
// it over the old one, so the name soon stands for a new identity that
// nobody holds. The name's lock keeps the name for the whole run, and after
// each such replacement the run takes the new file's lock as well (follow()),
// so that a hard link made to the new file is refused too. The lock of the
// file the run started on is held to the end: a hard link made to it before
// the start still leads to the sessions of this run.

#include <string>
#include <vector>

#include "base/filelock.h"

namespace stampel {

class RunLock {
public:
    RunLock() = default;
    ~RunLock() { release(); }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    // Takes the locks for the settings file `path` in `folder`, which exists.
    // False, with the reason in `message` (for "stampel: <message>"), when
    // another run holds one, the file cannot be found, or a lock cannot be made.
    bool take(const std::string& folder, const std::string& path, std::string& message);

    // Why the last take() was refused, for the run's exit status.
    enum class Refused { None, NoFile, Busy, CannotLock };
    Refused refused() const { return refused_; }

    // When the name now leads to another file than the last one held, that
    // file's lock is taken too (and the one before it let go of, unless it
    // is the file the run started on). Nothing happens when it cannot be.
    void follow();

    // Lets go of every lock and removes their files.
    void release();

    // The lock files held, for tests.
    std::vector<std::string> lockPaths() const;

private:
    struct Held {
        std::string path;
        FileLockHandle handle = kNoFileLock;
    };

    FileLockResult lock(const std::string& lockPath, std::string& why);
    void dropFollowed();  // the lock of a file that replaced the starting one

    std::string folder_;
    std::string file_;  // the settings file's path as given
    FileIdentity start_;  // the identity of the file the run started on
    FileIdentity current_;  // and of the one the name led to when last looked
    std::vector<Held> held_;  // the name's lock, the starting file's, the current file's
    Refused refused_ = Refused::None;
};

// The names of the two kinds of lock file in the lock folder.
std::string fileLockName(const FileIdentity& file);
std::string nameLockName(const FileIdentity& folder, const std::string& name);

}  // namespace stampel
