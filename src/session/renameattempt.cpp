#include "session/renameattempt.h"

#include "core/error.h"
#include "core/paths.h"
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

}  // namespace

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
        result.entry = HistoryLine{IconError, entry::error(timestamp, ctx::Session, problem->error)};
        return result;
    }
    // A folder would be renamed as a whole, and a session renames files.
    if (realFileSystem().kind(v.inputFile) == PathKind::Folder) {
        result.failed = true;
        result.entry = HistoryLine{IconError, entry::inputIsFolder(timestamp, FileNamePart(v.inputFile))};
        return result;
    }
    const std::string first = newPathFor(session, date);

    if (kind == RenameKind::CatchUp && realFileSystem().kind(first) != PathKind::Missing)
        return result;

    const int last = v.onCollision == OnCollision::AddCounter ? kLastNameCounter : 1;
    std::optional<Error> failure;
    for (int counter = 1; counter <= last; ++counter) {
        const std::string target = counter == 1 ? first : newPathFor(session, date, counter);
        failure = RenameNoReplace(v.inputFile, target);
        if (!failure) {
            result.newPath = target;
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
    result.entry = failureLine(timestamp, v.inputFile, *failure);
    return result;
}

void recordAttempt(SessionModel& session, const RenameResult& result)
{
    session.lastRename = result.lastRename;
    // A catch-up that found the day's name there reports nothing: the day was done.
    if (!result.entry)
        return;
    LastAttempt& a = session.lastAttempt;
    a.date = result.at.date();
    a.time = result.timestamp;
    a.failed = result.failed;
    a.result = result.failed                 ? result.summary()
        : result.kind == RenameKind::CatchUp ? std::string("caught up")
                                             : std::string("done");
}

}  // namespace stampel
