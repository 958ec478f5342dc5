#pragma once
// One rename attempt of a session, the same whether the minute tick, the
// Rename Now command or the headless runner asks for it: the new name, the
// rename that never replaces a file, and the history entry that reports it.

#include <optional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "history/entrytext.h"
#include "session/sessionmodel.h"
#include "session/trash.h"

namespace stampel {

enum class RenameKind {
    Timed,  // at the set minute, or Rename Now
    CatchUp,  // a missed rename made later the same day
};

struct HistoryLine {
    HistoryIcon icon = IconInfo;
    std::string text;
};

struct RenameResult {
    // None when a catch-up finds the day's new name already there: that day's
    // rename was done (by an earlier run, say), and nothing is reported.
    std::optional<HistoryLine> entry;
    bool failed = false;  // the entry reports a failure (the window beeps)
    RenameKind kind = RenameKind::Timed;
    LocalDate lastRename;  // the date this attempt counts for
    std::string newPath;  // the name the file now has; empty unless renamed
    LocalDateTime at;  // when the attempt was made
    std::string timestamp;  // the entry's
    // The entries that follow the rename's own, in order: the archive folder
    // made, a program that keeps the file open, a fresh input file, the old
    // dated files removed or kept.
    std::vector<HistoryLine> more;
    int removed = 0;  // old files removed, counted against the day's removals
    // Why the attempt failed, or was skipped: "report.log does not exist".
    std::string reason;
    // The rename's entry in the rename journal, by which it can be undone;
    // empty when it was not renamed, or no journal is kept.
    std::string journalId;
    // The entry's text after its timestamp: "Error: gone.log does not exist."
    std::string summary() const;
    // How it went, as LastResult keeps it: "renamed to RPT261216.log",
    // "renamed to RPT261216.log (caught up)", "failed: report.log does not
    // exist", "skipped: RPT261216.log is there already".
    std::string lastResult() const;
};

// Renames the session's input file to the new name for `date` in its date
// format. A preamble or extension that would put the file elsewhere, or an
// input that is a folder, fails the attempt before anything is touched. A
// name that is taken is never replaced: with OnCollision::Fail the attempt
// fails with error 58; with AddCounter the names "-2", "-3", ... are tried in
// turn, each by the same no-replace rename, so a name that another program
// takes at that very moment is passed over too; beyond kLastNameCounter it
// fails with error 58. `now` gives the entry's timestamp. A rename is added
// to the program's rename journal (programJournal()), where there is one.
//
// With an archive folder, the new name lies in it: a missing one is made when
// the session says so (else the attempt fails), and one on another file
// system than the input file fails the attempt. A program that holds the
// input open for writing is named in a warning after the rename (it keeps
// writing into the renamed file); with WhenOpen::CopyTruncate the file is
// copied to the new name and emptied instead, or, for a program that does
// not append, not touched at all. After a rename, an empty input file is
// made when the session says so. Last, also after a failed attempt, the old
// dated files the session no longer keeps are removed (see removeOldFiles).
RenameResult attemptRename(const SessionModel& session, RenameKind kind, const LocalDate& date,
                           const LocalDateTime& now, const LocaleFormats& locale);

// Removes the session's old dated files as chooseRemovals picks them on
// `now`'s date, within what is left of the day's removals: to the Trash
// (`trash`) or deleted, as the session says. Each removal, and each file
// kept because the Trash could not take it, is an entry in `result.more`.
// Nothing happens without KeepCount or KeepDays; without a preamble, an
// entry says why not.
void removeOldFiles(const SessionModel& session, const LocalDateTime& now, const LocaleFormats& locale,
                    RenameResult& result, const TrashPlace& trash);

// What the session keeps of an attempt: the date it counts for, and the last
// run as the views show it (a skipped catch-up included).
void recordAttempt(SessionModel& session, const RenameResult& result);

}  // namespace stampel
