#include "session/renameattempt.h"

#include <filesystem>
#include <system_error>

#include "core/error.h"
#include "core/paths.h"
#include "session/newname.h"
#include "session/rename.h"

namespace stampel {

namespace {

// A name that is there in any form: a file, a folder, a link (even a broken one).
bool nameTaken(const std::string& path)
{
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(path, ec);
    return !ec && st.type() != std::filesystem::file_type::not_found;
}

HistoryLine failureLine(const std::string& timestamp, const std::string& input, const Error& e)
{
    if (e.number == err::FileNotFound)
        return {IconError, entry::inputMissing(timestamp, FileNamePart(input))};
    return {IconError, entry::error(timestamp, ctx::Session, e)};
}

}  // namespace

RenameResult attemptRename(const SessionRule& rule, RenameKind kind, const LocalDate& date,
                           const LocalDateTime& now, const LocaleFormats& locale)
{
    RenameResult result;
    result.lastRename = date;
    result.kind = kind;
    const std::string timestamp = formatTimestamp(now, locale);
    // The texts may have been edited, or the file written elsewhere, since the
    // session was started: a name that would leave the input file's folder is
    // refused at every attempt.
    if (const auto problem = CheckNewNameParts(rule.preamble, rule.extension)) {
        result.failed = true;
        result.entry = HistoryLine{IconError, entry::error(timestamp, ctx::Session, problem->error)};
        return result;
    }
    const std::string first = newPathFor(rule, date);

    if (kind == RenameKind::CatchUp && nameTaken(first))
        return result;

    const int last = rule.onCollision == OnCollision::AddCounter ? kLastNameCounter : 1;
    std::optional<Error> failure;
    for (int counter = 1; counter <= last; ++counter) {
        const std::string target = counter == 1 ? first : newPathFor(rule, date, counter);
        failure = RenameNoReplace(rule.inputPath, target);
        if (!failure) {
            result.newPath = target;
            result.entry =
                HistoryLine{IconInfo,
                            kind == RenameKind::CatchUp ? entry::caughtUp(timestamp, rule.inputPath, target)
                                                        : entry::renamed(timestamp, rule.inputPath, target)};
            return result;
        }
        if (failure->number != err::FileAlreadyExists)
            break;
    }
    if (failure->number == err::FileAlreadyExists && last > 1)
        failure->description += ", and so does every name with -2 to -" + std::to_string(last);
    result.failed = true;
    result.entry = failureLine(timestamp, rule.inputPath, *failure);
    return result;
}

}  // namespace stampel
