#include "session/renameattempt.h"

#include "core/error.h"
#include "core/filefacts.h"
#include "core/paths.h"
#include "core/renamejournal.h"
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
    const SessionValues& v = session.values();
    RenameResult result;
    result.lastRename = date;
    result.kind = kind;
    result.at = now;
    result.timestamp = formatTimestamp(now, locale);
    const std::string& timestamp = result.timestamp;
    // The texts may have been edited, or the file written elsewhere, since the
    // session was started: a name that would leave the input file's folder is
    // refused at every attempt.
    if (const auto& problem = session.nameProblem()) {
        result.failed = true;
        result.reason = std::string(warningText(Warning::UnsafeName));
        result.entry = HistoryLine{IconError, entry::error(timestamp, ctx::Session, problem->error)};
        return result;
    }
    // A folder would be renamed as a whole, and a session renames files.
    if (realFileSystem().kind(v.inputFile) == PathKind::Folder) {
        result.failed = true;
        result.reason = FileNamePart(v.inputFile) + " is a folder, not a file";
        result.entry = HistoryLine{IconError, entry::inputIsFolder(timestamp, FileNamePart(v.inputFile))};
        return result;
    }
    const std::string first = newPathFor(session, date);

    if (kind == RenameKind::CatchUp && realFileSystem().kind(first) != PathKind::Missing) {
        result.reason = FileNamePart(first) + " is there already";
        return result;
    }

    const int last = v.onCollision == OnCollision::AddCounter ? kLastNameCounter : 1;
    std::optional<Error> failure;
    for (int counter = 1; counter <= last; ++counter) {
        const std::string target = counter == 1 ? first : newPathFor(session, date, counter);
        failure = RenameNoReplace(v.inputFile, target);
        if (!failure) {
            result.newPath = target;
            result.journalId = journalRename(v.inputFile, target, now);
            result.entry =
                HistoryLine{IconInfo,
                            kind == RenameKind::CatchUp ? entry::caughtUp(timestamp, v.inputFile, target)
                                                        : entry::renamed(timestamp, v.inputFile, target)};
            return result;
        }
        if (failure->number != err::FileAlreadyExists)
            break;
    }
    if (failure->number == err::FileAlreadyExists && last > 1)
        failure->description += ", and so does every name with -2 to -" + std::to_string(last);
    result.failed = true;
    result.reason = failureReason(v.inputFile, *failure);
    result.entry = failureLine(timestamp, v.inputFile, *failure);
    return result;
}

void recordAttempt(SessionModel& session, const RenameResult& result)
{
    session.lastRename = result.lastRename;
    LocalDateTime minute = result.at;
    minute.second = 0;
    session.lastRun = LastRun{minute, result.lastResult()};
}

}  // namespace stampel
