#pragma once
// Undoing a rename from the rename journal: the dated file goes back to its
// old name, by the rename that never replaces a file, and only when the file
// at the new name is still the very file that was renamed (its device and
// inode; a changed size is told but allowed) and the old name is free. The
// usual reason it is not: the program that writes the input file has made a
// new one under the old name already. A move to the Trash is undone the same
// way, and its entry in the Trash's info folder goes with it. An undo changes
// nothing of the session: its LastRename stays, so the day is not renamed
// again at once. Every undo, done or not, is a history entry.

#include <string>

#include "core/datetime.h"
#include "core/message.h"
#include "core/renamejournal.h"
#include "session/renameattempt.h"

namespace stampel {

enum class UndoRefusal {
    None,  // undone
    AlreadyUndone,
    Gone,  // nothing bears the new name any more
    Replaced,  // another file bears the new name now
    OldNameTaken,  // a file bears the old name again
    Failed,  // the rename back failed
};

struct UndoOutcome {
    UndoRefusal refusal = UndoRefusal::None;
    bool done() const { return refusal == UndoRefusal::None; }
    // Why not, in words ("/data/report.log exists again: a new input file
    // has been written since the rename"); for one that was done, what
    // changed ("its size changed from 120 to 180 bytes since the rename").
    // The history entry has its English; a message box shows it translated.
    Message why;
    // The folder to show for a taken old name.
    std::string folder;
    HistoryLine entry;
};

// Undoes `entry` of `journal` at `now` (the entry's timestamp), and marks it
// undone there when it was.
UndoOutcome undoJournalEntry(RenameJournal& journal, const JournalEntry& entry, const LocalDateTime& now,
                             const LocaleFormats& locale);

}  // namespace stampel
