#pragma once
// The rename journal: a small file in the per-user data folder that remembers
// the last renames (and, once files go to the Trash, those moves too), so
// that one can be undone: where the file was, where it went, which file it
// was (device and inode), its size and last change, and when. A rename is
// added the moment it is made, by the windowed program and --headless alike;
// the file is rewritten whole and atomically, and keeps only the newest
// kJournalEntries.

#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "core/error.h"
#include "core/filefacts.h"

namespace stampel {

inline constexpr std::size_t kJournalEntries = 200;

enum class JournalKind {
    Rename,  // a session renamed oldPath to newPath
    Trash,  // a file moved from oldPath into the Trash, now at newPath
};

struct JournalEntry {
    std::string id;  // given when it is added; unique among the entries
    JournalKind kind = JournalKind::Rename;
    LocalDateTime when;  // when the rename was made
    std::string oldPath;
    std::string newPath;
    FileFacts identity;  // the file at newPath right after the rename
    std::optional<LocalDateTime> undone;  // when it was undone, if it was

    friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

class RenameJournal {
public:
    // The journal file "rename-journal.tsv" in `folder`, keeping the newest
    // `maxEntries`.
    explicit RenameJournal(const std::string& folder, std::size_t maxEntries = kJournalEntries);
    const std::string& path() const { return path_; }

    // The entries, oldest first. A missing journal has none; a line that
    // cannot be read is left out.
    std::optional<Error> read(std::vector<JournalEntry>& entries) const;
    // Adds `entry` at the end under a new id (given back in entry.id),
    // dropping the oldest beyond its bound. The folder is made when missing.
    std::optional<Error> add(JournalEntry& entry);
    // Marks the entry with this id as undone at `when`; 53 when there is none.
    std::optional<Error> markUndone(const std::string& id, const LocalDateTime& when);

    // The entry with this id.
    std::optional<JournalEntry> find(const std::string& id) const;
    // The newest entry of a rename away from `oldPath`.
    std::optional<JournalEntry> lastRenameOf(const std::string& oldPath) const;

private:
    std::optional<Error> write(const std::vector<JournalEntry>& entries) const;

    std::string folder_;
    std::string path_;
    std::size_t maxEntries_;
};

// The program's journal: in the folder set here (the per-user data folder;
// tests give one of their own). None while no folder is set: then renames
// are not journalled and cannot be undone.
void setJournalFolder(const std::string& folder);
std::optional<RenameJournal> programJournal();

// The journal's line for an entry and back (fields separated by TABs, a TAB,
// line break or backslash in a path written as \t, \n, \r or \\).
std::string journalLine(const JournalEntry& entry);
std::optional<JournalEntry> parseJournalLine(const std::string& line);

}  // namespace stampel
