#include "session/renameattempt.h"

#include <algorithm>

#include "core/error.h"
#include "core/filefacts.h"
#include "core/paths.h"
#include "core/renamejournal.h"
#include "session/fileactions.h"
#include "session/openfiles.h"
#include "session/planner.h"
#include "session/rename.h"

namespace stampel {

namespace {

HistoryLine failureLine(const std::string& timestamp, const std::string& input, const Error& e)
{
    if (e.number == err::FileNotFound)
        return {IconError, entry::inputMissing(timestamp, FileNamePart(input))};
    return {IconError, entry::error(timestamp, ctx::Session, e)};
}

std::string failureReason(const std::string& input, const Error& e)
{
    if (e.number == err::FileNotFound)
        return FileNamePart(input) + " does not exist";
    return e.description + " (error " + std::to_string(e.number) + ")";
}

// The rename in the journal, so that it can be undone; nothing when no
// journal is kept or it cannot be written (the rename stands all the same).
std::string journalRename(const std::string& from, const std::string& to, const LocalDateTime& when)
{
    auto journal = programJournal();
    const auto identity = fileFacts(to);
    if (!journal || !identity)
        return {};
    JournalEntry e;
    e.kind = JournalKind::Rename;
    e.when = when;
    e.oldPath = from;
    e.newPath = to;
    e.identity = *identity;
    if (journal->add(e))
        return {};
    return e.id;
}

void fail(RenameResult& result, HistoryLine line, std::string reason)
{
    result.failed = true;
    result.entry = std::move(line);
    result.reason = std::move(reason);
}

// The archive folder ready for the new name: there, or made when the session
// says so, and on the input file's file system. False when the attempt fails.
bool prepareArchiveFolder(const SessionModel& session, RenameResult& result, std::vector<HistoryLine>& made)
{
    const SessionValues& v = session.values();
    if (v.tidy.archiveDir.empty())
        return true;
    // With no input file the rename fails as it always did, and no folder is made for it.
    if (realFileSystem().kind(v.inputFile) == PathKind::Missing)
        return true;
    const std::string folder = datedFolder(v.inputFile, v.tidy.archiveDir);
    const std::string inputName = FileNamePart(v.inputFile);
    const PathKind kind = realFileSystem().kind(folder);
    if (kind == PathKind::Missing && v.tidy.createArchiveDir) {
        if (const auto e = makeFolders(folder)) {
            fail(result, {IconError, entry::archiveFolderNotMade(result.timestamp, folder, *e)},
                 "the archive folder " + folder + " cannot be made: " + failureReason(folder, *e));
            return false;
        }
        made.push_back({IconInfo, entry::archiveFolderMade(result.timestamp, folder)});
    } else if (kind != PathKind::Folder) {
        // A link is not taken for the folder either: it may lead anywhere.
        fail(result, {IconError, entry::archiveFolderMissing(result.timestamp, folder, inputName)},
             "the archive folder " + folder + " does not exist");
        return false;
    }
    // A move across file systems is a copy: the file is renamed in place or not at all.
    if (sameFileSystem(folder, v.inputFile) == false) {
        fail(result, {IconError, entry::archiveFolderElsewhere(result.timestamp, folder, inputName)},
             "the archive folder " + folder + " is on another file system");
        return false;
    }
    return true;
}

// Tries the new names in turn, as the rename would: `take` takes one name, or
// fails; a taken name moves on to the next counter.
template <class Take>
std::optional<Error> takeFirstFreeName(const SessionModel& session, const LocalDate& date, std::string& taken,
                                       const Take& take)
{
    const int last = session.values().onCollision == OnCollision::AddCounter ? kLastNameCounter : 1;
    std::optional<Error> failure;
    for (int counter = 1; counter <= last; ++counter) {
        const std::string target = newPathFor(session, date, counter);
        failure = take(target);
        if (!failure) {
            taken = target;
            return std::nullopt;
        }
        if (failure->number != err::FileAlreadyExists)
            return failure;
    }
    if (last > 1)
        failure->description += ", and so does every name with -2 to -" + std::to_string(last);
    return failure;
}

// The rename itself, or the copy and truncate for a file held open.
void moveInputFile(const SessionModel& session, RenameKind kind, const LocalDate& date,
                   const LocalDateTime& now, RenameResult& result)
{
    const SessionValues& v = session.values();
    const std::string& timestamp = result.timestamp;
    // The texts may have been edited, or the file written elsewhere, since the
    // session was started: a name that would leave the input file's folder is
    // refused at every attempt.
    if (const auto& problem = session.nameProblem()) {
        fail(result, {IconError, entry::error(timestamp, ctx::Session, problem->error)},
             warningText(Warning::UnsafeName));
        return;
    }
    // A folder would be renamed as a whole, and a session renames files.
    if (realFileSystem().kind(v.inputFile) == PathKind::Folder) {
        fail(result, {IconError, entry::inputIsFolder(timestamp, FileNamePart(v.inputFile))},
             FileNamePart(v.inputFile) + " is a folder, not a file");
        return;
    }
    const std::string first = newPathFor(session, date);

    if (kind == RenameKind::CatchUp && realFileSystem().kind(first) != PathKind::Missing) {
        result.reason = FileNamePart(first) + " is there already";
        return;
    }

    if (!prepareArchiveFolder(session, result, result.more))
        return;

    const std::vector<OpenWriter> writers = findOpenWriters(v.inputFile);
    const bool allAppend =
        std::all_of(writers.begin(), writers.end(), [](const OpenWriter& w) { return w.appends; });
    const bool copy = !writers.empty() && v.tidy.whenOpen == WhenOpen::CopyTruncate;
    if (copy && !allAppend) {
        fail(result,
             {IconError,
              entry::openWithoutAppending(timestamp, FileNamePart(v.inputFile), openWritersText(writers))},
             FileNamePart(v.inputFile) + " is open by " + openWritersText(writers) + " without appending");
        return;
    }

    CopyTruncateResult copied;
    const auto failure = takeFirstFreeName(session, date, result.newPath, [&](const std::string& target) {
        if (!copy)
            return RenameNoReplace(v.inputFile, target);
        // Found before the copy, so they are read again at once after the truncate.
        const WriterPositions positions(v.inputFile, writers);
        copied = copyThenTruncate(v.inputFile, target, [&] { return positions.furthest(); });
        return copied.failure;
    });
    if (failure) {
        result.newPath.clear();
        fail(result, failureLine(timestamp, v.inputFile, *failure), failureReason(v.inputFile, *failure));
        return;
    }
    if (copy) {
        // A copy is no rename to undo: the input file stays, and is written on.
        std::string text =
            entry::copiedAndEmptied(timestamp, v.inputFile, result.newPath, openWritersText(writers),
                                    static_cast<long long>(copied.lost), copied.lostExact);
        if (kind == RenameKind::CatchUp)
            text += " (caught up)";
        result.entry = HistoryLine{IconInfo, std::move(text)};
        return;
    }
    result.journalId = journalRename(v.inputFile, result.newPath, now);
    result.entry =
        HistoryLine{IconInfo,
                    kind == RenameKind::CatchUp ? entry::caughtUp(timestamp, v.inputFile, result.newPath)
                                                : entry::renamed(timestamp, v.inputFile, result.newPath)};
    if (!writers.empty())
        result.more.push_back({IconError,
                               entry::stillOpen(timestamp, FileNamePart(v.inputFile),
                                                openWritersText(writers), FileNamePart(result.newPath))});
}

void makeFreshInput(const SessionModel& session, RenameResult& result)
{
    const std::string& input = session.values().inputFile;
    Error e;
    switch (createEmptyLike(input, result.newPath, e)) {
    case CreateOutcome::Created:
        result.more.push_back({IconInfo, entry::freshInputMade(result.timestamp, input)});
        break;
    case CreateOutcome::AlreadyThere:
        // The writing program made it already: it is left as it is.
        break;
    case CreateOutcome::Failed:
        result.more.push_back({IconError, entry::freshInputNotMade(result.timestamp, input, e)});
        break;
    }
}

}  // namespace

std::string RenameResult::lastResult() const
{
    if (!entry)
        return std::string(LastRun::kSkippedPrefix) + reason;
    if (failed)
        return std::string(LastRun::kFailedPrefix) + reason;
    return std::string(LastRun::kRenamedPrefix) + FileNamePart(newPath) +
        (kind == RenameKind::CatchUp ? " (caught up)" : "");
}

std::string RenameResult::summary() const
{
    if (!entry)
        return {};
    std::string rest = entry->text;
    const std::string stamp = " " + timestamp;
    if (rest.compare(0, stamp.size(), stamp) == 0)
        rest.erase(0, stamp.size());
    if (rest.compare(0, 3, " : ") == 0)
        rest.erase(0, 3);
    const auto first = rest.find_first_not_of(' ');
    const auto last = rest.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
}

RenameResult attemptRename(const SessionModel& session, RenameKind kind, const LocalDate& date,
                           const LocalDateTime& now, const LocaleFormats& locale)
{
    RenameResult result;
    result.lastRename = date;
    result.kind = kind;
    result.at = now;
    result.timestamp = formatTimestamp(now, locale);
    moveInputFile(session, kind, date, now, result);
    // A catch-up that found the day's name there: that day's run was made.
    if (!result.entry)
        return result;
    // After a copy and truncate the input is there, emptied: it is left so.
    if (!result.failed && session.values().tidy.createNew)
        makeFreshInput(session, result);
    removeOldFiles(session, now, locale, result, trashPlaceFromEnvironment());
    return result;
}

void removeOldFiles(const SessionModel& session, const LocalDateTime& now, const LocaleFormats& locale,
                    RenameResult& result, const TrashPlace& trash)
{
    const SessionValues& v = session.values();
    if (!v.tidy.keepsFewer())
        return;
    const std::string timestamp = formatTimestamp(now, locale);
    if (v.preamble.empty()) {
        result.more.push_back({IconError, entry::oldFilesNoPreamble(timestamp)});
        return;
    }
    if (session.nameProblem())
        return;
    const LocalDate today = now.date();
    Removals removals = chooseRemovals(sessionDatedFiles(session, realFileSystem()), v.tidy, today,
                                       session.removalAllowance(today), result.newPath);
    for (const DatedFile& f : removals.files) {
        if (v.tidy.keepMode == KeepMode::Delete) {
            if (const auto e = deleteFile(f.path)) {
                result.more.push_back(
                    {IconError,
                     entry::oldFileKept(timestamp, f.path,
                                        std::to_string(e->number) + " : " + e->description)});
                continue;
            }
            result.more.push_back({IconInfo, entry::oldFileDeleted(timestamp, f.path)});
        } else {
            const TrashOutcome moved = moveToTrash(f.path, now, trash);
            if (!moved.moved) {
                result.more.push_back({IconError, entry::oldFileKept(timestamp, f.path, moved.why)});
                continue;
            }
            result.more.push_back({IconInfo, entry::oldFileTrashed(timestamp, f.path, moved.trashedAs)});
        }
        ++result.removed;
    }
    if (removals.waiting > 0)
        result.more.push_back(
            {IconError, entry::oldFilesWaiting(timestamp, removals.waiting, kRemovalsPerDay)});
}

void recordAttempt(SessionModel& session, const RenameResult& result)
{
    session.lastRename = result.lastRename;
    if (result.removed > 0) {
        const LocalDate today = result.at.date();
        if (session.removedOn.date != today)
            session.removedOn = {today, 0};
        session.removedOn.count += result.removed;
    }
    LocalDateTime minute = result.at;
    minute.second = 0;
    session.lastRun = LastRun{minute, result.lastResult()};
}

}  // namespace stampel
