#pragma once
// The one place that decides what a session does next, and why not: the
// next rename's time and exact new name, whether it catches up, every warning,
// what Activate and Rename Now refuse, and whether a rename is due at a tick.
// The next-run line, the sessions list, the tray tip, `--list`, Activate,
// Rename Now, the minute tick and `--headless` all take their answer from
// here. It reads no clock and touches no file: the caller hands it the time
// and a view of the file system.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/datetime.h"
#include "core/message.h"
#include "session/openfiles.h"
#include "session/sessionmodel.h"

namespace stampel {

// What a path names, as the planner needs to know it.
enum class PathKind { Missing, File, Folder, Other };

// The file system as the planner looks at it; tests hand it one of their own.
class FileSystemView {
public:
    virtual ~FileSystemView() = default;
    // The path itself, not what a link at it points to.
    virtual PathKind kind(const std::string& path) const = 0;

    // A folder's entries: the name, and whether it is a regular file (not a
    // link, not a folder). None for a folder that cannot be read.
    struct Entry {
        std::string name;
        bool regularFile = false;
    };
    virtual std::vector<Entry> list(const std::string& folder) const
    {
        (void)folder;
        return {};
    }
    // The programs that hold the file open for writing (see findOpenWriters).
    virtual std::vector<OpenWriter> openWriters(const std::string& path) const
    {
        (void)path;
        return {};
    }
};

// The real file system.
const FileSystemView& realFileSystem();

// What would make the next rename fail, or keeps a session from running.
enum class Warning {
    TimeNotSet,
    TimeNotValid,
    NeverDue,  // the frequency matches no day
    NoInputFile,
    InputMissing,
    InputIsFolder,
    NameTaken,  // the day's name is taken (and every counter, with one)
    UnsafeName,  // the preamble or extension would put the file elsewhere
    // The session's files, around the rename.
    InputOpen,  // another program holds the input open for writing, and keeps writing into the new name
    InputOpenNotAppending,  // held open by a program that does not append: no copy and truncate
    ArchiveMissing,  // the archive folder is not there, and the session does not make it
    NoPreambleToKeep,  // old files are to be removed, but no preamble tells them apart
    // Active, today's set minute has passed without a rename attempt, and no
    // catch-up is to come: today's rename was missed.
    Overdue,
};

// One wording per warning, the same in every view: "time not set", ...
Message warningMessage(Warning w);
// Its English.
std::string warningText(Warning w);
// A warning with what it is about: "input file missing: /data/report.log".
Message warningAbout(Warning w, Message what);
// The warnings joined with "; ".
std::string warningsText(const std::vector<Warning>& warnings);

// What the next run does with the session's files besides the rename: the
// old dated files it removes, the folder and file it makes, and the programs
// that hold the input file open.
struct FilePreview {
    std::vector<std::string> remove;  // old dated files, oldest first
    int waiting = 0;  // more that are due, left for later days (a day's removals are limited)
    KeepMode removeTo = KeepMode::Trash;  // the Trash, or deleted
    std::string makeFolder;  // the archive folder, made by the run
    std::string makeInput;  // an empty input file, made after the rename
    std::vector<OpenWriter> openBy;  // the programs holding the input open for writing
    bool copyTruncate = false;  // the input is copied to the new name, then emptied

    bool empty() const { return *this == FilePreview{}; }
    friend bool operator==(const FilePreview&, const FilePreview&) = default;
};

// How far the counter goes when the day's name is taken and the session adds
// one: "-2" up to this.
inline constexpr int kLastNameCounter = 999;

// What happens next.
struct SessionPlan {
    bool active = false;
    // The first due minute after the current one, as if the session were
    // active; none when the time is not set or not valid, or the frequency
    // matches no day.
    std::optional<LocalDateTime> when;
    bool catchUp = false;  // `when` is the next tick catching up today's missed rename
    // The exact new path the rename would choose now, the counter included;
    // empty without `when` or with an unsafe name.
    std::string newPath;
    std::vector<Warning> warnings;
    // What the next rename does to the session's files besides (an active
    // session with a next rename only).
    FilePreview files;

    bool has(Warning w) const;
    friend bool operator==(const SessionPlan&, const SessionPlan&) = default;
};

// Looks at the minutes after now's minute: a pending catch-up (catch-up on,
// today's set time passed, no attempt today, the day's name not there yet)
// comes at the next minute; otherwise the set time of the first matching day
// that lies after the current minute and after lastRename. An active session
// whose set minute passed today before now's minute, with no attempt today
// and no catch-up to come, is Overdue. The file system is asked about the
// input file and the new name (and the names with a counter while they are
// taken): two looks as a rule. A session with an archive folder asks about
// it too; an active one with a next rename also asks which programs hold its
// input open and, when it removes old files, lists its folders (see
// FilePreview).
SessionPlan planSession(const SessionModel& session, const LocalDateTime& now, const LocaleFormats& locale,
                        const FileSystemView& fs = realFileSystem());

// The plan's warnings as the views show them, with the programs that hold
// the input open named ("input file still open by PID 4242 (bash)").
std::vector<Message> warningMessages(const SessionPlan& plan);
// Their English, joined with "; ".
std::string warningsText(const SessionPlan& plan);

// The session's own dated files in its folders (the input file's, and the
// archive folder), the input file itself never among them.
std::vector<DatedFile> sessionDatedFiles(const SessionModel& session, const FileSystemView& fs);

// The first free name for `date` as the rename would take it: the plain name,
// or with a counter the first of "-2" .. "-999" that is free. None when every
// name it may take is taken.
std::optional<std::string> freeNewPath(const SessionModel& session, const LocalDate& date,
                                       const FileSystemView& fs);

// -- Missed renames ---------------------------------------------------------

// How far back missed renames are looked for.
inline constexpr int kMissedDaysLooked = 366;

// The dates whose rename the session missed while nothing ran it: each date
// after lastRename (and at most kMissedDaysLooked days back) that matches the
// frequency and whose set minute lies after `since` and before now's minute.
// Only the same day can be caught up: with catch-up on, today is left out (it
// is caught up, or was done, at the next tick); with it off, a passed set
// minute today is missed too. A `since` after now (a clock set back) misses
// nothing. Oldest first; none without a valid set time.
std::vector<LocalDate> missedRenames(const SessionModel& session, const LocalDateTime& since,
                                     const LocalDateTime& now, const LocaleFormats& locale);

// The same since the session's LastRun, for a start-up: what was missed while
// the program was not running. None when no last run is known.
std::vector<LocalDate> missedSinceLastRun(const SessionModel& session, const LocalDateTime& now,
                                          const LocaleFormats& locale);

// -- At a tick --------------------------------------------------------------

enum class DueKind {
    None,  // nothing to do
    OnTime,  // the set minute has come (or passed since the tick before)
    CatchUp,  // the set time passed earlier today without a rename
};

struct RenameDue {
    DueKind kind = DueKind::None;
    LocalDate date;  // the date whose rename this is: it goes into the new name

    bool due() const { return kind != DueKind::None; }
};

// Whether `now` is the session's set minute on a day its frequency matches.
// Only a valid set time is ever due: an hour 1 to 12 and a minute 0 to 59,
// as Activate takes them.
bool IsRenameDue(const SessionModel& session, const LocalDateTime& now, const LocaleFormats& locale);

// The rules, in this order:
// - No valid set time: never due.
// - One rename attempt per date, and never for a date on or before
//   lastRename (null: none yet). A clock set back renames nothing until the
//   date has passed lastRename.
// - On time, only at a tick that has a tick before it (`previousTick`; none
//   when the session was just activated or loaded): IsRenameDue at `now`; or,
//   when time ran on without a break since the tick before (`continuous`),
//   the set time lies after previousTick and at or before `now`. So a late
//   tick does not miss the minute, and a set time inside the hour that a
//   change to summer time skips renames at the first minute after it. Where
//   the clocks go back, the minute comes twice, and the date rule keeps it
//   to one rename.
// - Catch-up, only with catch-up on: today matches the frequency, today's set
//   time is at or before `now`, and today has had no rename attempt.
RenameDue decideRename(const SessionModel& session, const std::optional<LocalDateTime>& previousTick,
                       bool continuous, const LocalDateTime& now, const LocaleFormats& locale);

// -- Commands ---------------------------------------------------------------

// Why Activate (and the start-up activation, and `--headless`) will not run a
// session, in the order they are looked at.
enum class Refusal {
    TimeNotSet,  // "You forgot to set the time!"
    TimeNotValid,  // "That is not a time! ..."
    NoInputFile,  // "You forgot to select a file to rename!"
    UnsafeName,  // the new name's parts: the problem's own message
    NoPreambleToKeep,  // old files to remove, and no preamble to tell them by
};

// What Activate refuses. Deactivating is refused only for a time still at its
// placeholder or no input file, as it always was.
std::optional<Refusal> activationRefusal(const SessionModel& session, bool activating);
// The message box's text.
Message refusalMessage(Refusal r, const SessionModel& session);
// The refusal as a warning, for the views and `--headless`.
Warning refusalWarning(Refusal r);

// Rename Now: renames at once with today's date by every rule of a timed
// rename, and counts as the day's rename.
struct RenameNowDecision {
    // Empty: go ahead. Otherwise the message box's text.
    Message refusal;
};
// `caption` names the session in the messages.
RenameNowDecision decideRenameNow(const SessionModel& session, const std::string& caption,
                                  const LocalDate& today, const FileSystemView& fs = realFileSystem());

}  // namespace stampel
