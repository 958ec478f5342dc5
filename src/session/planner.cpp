/*
 * Plans each session's next rename and decides when a tick renames. planSession finds the time (a
 * catch-up at the next minute, or the set time of the first matching day after the current minute
 * and lastRename), checks the input path, picks a free new name, then previewFiles adds the file
 * steps and the warnings that depend on the earlier ones. decideRename and IsRenameDue judge a
 * tick, missedRenames lists skipped days, and activationRefusal and decideRenameNow gate the
 * user's actions. All file checks go through a FileSystemView, realFileSystem by default.
 */
#include "session/planner.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/calendar.h"
#include "core/paths.h"

namespace stampel {

namespace {

class RealFileSystem final : public FileSystemView {
public:
    PathKind kind(const std::string& path) const override
    {
        // symlink_status does not follow links: any symlink, even to a folder or to nothing,
        // counts as File, and a status that cannot be read counts as Missing, so such a path reads
        // as free.
        std::error_code ec;
        const auto st = std::filesystem::symlink_status(PathFromUtf8(path), ec);
        if (ec || st.type() == std::filesystem::file_type::not_found)
            return PathKind::Missing;
        if (st.type() == std::filesystem::file_type::directory)
            return PathKind::Folder;
        if (st.type() == std::filesystem::file_type::regular ||
            st.type() == std::filesystem::file_type::symlink)
            return PathKind::File;
        return PathKind::Other;
    }

    std::vector<Entry> list(const std::string& folder) const override
    {
        std::vector<Entry> out;
        std::error_code ec;
        const std::filesystem::path at = PathFromUtf8(folder);
        // Listing stops at the first error and keeps what it found; a symlink, or an entry whose
        // type cannot be read, is listed as not a regular file.
        for (std::filesystem::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            const bool regular = it->symlink_status(typeError).type() == std::filesystem::file_type::regular;
            const std::u8string name = it->path().filename().u8string();
            out.push_back(Entry{std::string(name.begin(), name.end()), regular && !typeError});
        }
        return out;
    }

    std::vector<OpenWriter> openWriters(const std::string& path) const override
    {
        // Many sessions are planned at one tick: they share one look.
        return findOpenWriters(path, kSharedLookMs);
    }

private:
    // A look at open files is reused for up to a second; inside a OneLookPerTick the tick number
    // decides instead.
    static constexpr int kSharedLookMs = 1000;
};

LocalDateTime at(const LocalDate& d, int hour, int minute)
{
    return {d.year, d.month, d.day, hour, minute, 0};
}

bool matches(const SessionModel& s, const LocalDate& d, const LocaleFormats& locale)
{
    return frequencyMatches(s.frequencyText(), d, locale);
}

// The latest date whose set time lies after `after` and at or before `upTo`,
// and that matches the frequency. A continuous gap spans a minute or so, so
// a day or two are looked at; never more than a week back.
std::optional<LocalDate> setTimeBetween(const SessionModel& s, const LocalDateTime& after,
                                        const LocalDateTime& upTo, const LocaleFormats& locale)
{
    // An empty or reversed range gives none. Example: after Mon 23:59:30, upTo Tue 00:00:40, set
    // time 00:00: Tue 00:00 lies between, so Tue is returned.
    if (compareDateTimes(after, upTo) >= 0)
        return std::nullopt;
    const SetTime& t = s.time();
    LocalDate d = upTo.date();
    // Walks back from upTo's date to after's date, latest first, so the latest matching day wins.
    for (int n = 0; n < 8 && compareDates(d, after.date()) >= 0; ++n, d = addDays(d, -1)) {
        const LocalDateTime when = at(d, t.hour, t.minute);
        if (compareDateTimes(when, after) > 0 && compareDateTimes(when, upTo) <= 0 && matches(s, d, locale))
            return d;
    }
    return std::nullopt;
}

// Set times have second 0; comparing them with the minute instead of now keeps this minute's set
// time from counting as past.
LocalDateTime minuteOf(LocalDateTime t)
{
    t.second = 0;
    return t;
}

// Anything at the path, a folder or a special file too, takes the name.
bool taken(const FileSystemView& fs, const std::string& path)
{
    return fs.kind(path) != PathKind::Missing;
}

// What the next rename does to the session's files besides, and what would
// go wrong with them: the programs holding the input open, the archive
// folder, the fresh input file and the old files to remove.
void previewFiles(const SessionModel& session, SessionPlan& plan, const FileSystemView& fs)
{
    const SessionValues& v = session.values();
    const TidyValues& tidy = v.tidy;
    // These two checks come before the return below, so they are shown for an inactive session or
    // one with no next rename too.
    if (tidy.keepsFewer() && v.preamble.empty())
        plan.warnings.push_back(Warning::NoPreambleToKeep);
    std::string folderToMake;
    if (!tidy.archiveDir.empty() && !session.nameProblem() && !v.inputFile.empty()) {
        const std::string folder = datedFolder(v.inputFile, tidy.archiveDir);
        // A folder is planned only when creation is on and nothing is at that path; a file in its
        // place gives ArchiveMissing.
        if (fs.kind(folder) != PathKind::Folder) {
            if (tidy.createArchiveDir && fs.kind(folder) == PathKind::Missing)
                folderToMake = folder;
            else
                plan.warnings.push_back(Warning::ArchiveMissing);
        }
    }
    if (!plan.active || !plan.when)
        return;
    // newPath is empty for an unsafe name, so inputThere is false then and no open writers are
    // looked up.
    const bool inputThere = !plan.has(Warning::NoInputFile) && !plan.has(Warning::InputMissing) &&
        !plan.has(Warning::InputIsFolder) && !plan.newPath.empty();
    // The folder is made for a rename only.
    if (inputThere)
        plan.files.makeFolder = folderToMake;
    if (inputThere)
        plan.files.openBy = fs.openWriters(v.inputFile);
    if (!plan.files.openBy.empty()) {
        // RenameAndWarn renames and warns; otherwise the file is copied then emptied only when
        // every writer appends, and one that does not stops the rename.
        if (tidy.whenOpen == WhenOpen::RenameAndWarn) {
            plan.warnings.push_back(Warning::InputOpen);
        } else {
            const bool allAppend = std::all_of(plan.files.openBy.begin(), plan.files.openBy.end(),
                                               [](const OpenWriter& w) { return w.appends; });
            if (allAppend)
                plan.files.copyTruncate = true;
            else
                plan.warnings.push_back(Warning::InputOpenNotAppending);
        }
    }
    // Whether the rename is to be made; the old files are removed after a
    // failed one all the same.
    const bool renames = inputThere && !plan.has(Warning::NameTaken) && !plan.has(Warning::ArchiveMissing) &&
        !plan.has(Warning::InputOpenNotAppending);
    // Copy-then-empty leaves the input where it is, so no new empty input is planned then.
    if (tidy.createNew && renames && !plan.files.copyTruncate)
        plan.files.makeInput = v.inputFile;

    if (!tidy.keepsFewer() || v.preamble.empty() || session.nameProblem())
        return;
    std::vector<DatedFile> files = sessionDatedFiles(session, fs);
    // The file the rename makes counts as well.
    if (renames) {
        if (const auto dated =
                matchDatedName(FileNamePart(plan.newPath), v.preamble, v.extension, v.dateFormat))
            files.push_back(DatedFile{plan.newPath, *dated});
    }
    // Removals are chosen for the day of the next rename, with the allowance the session gives
    // that day.
    const LocalDate day = plan.when->date();
    Removals removals =
        chooseRemovals(std::move(files), tidy, day, session.removalAllowance(day), plan.newPath);
    for (DatedFile& f : removals.files)
        plan.files.remove.push_back(std::move(f.path));
    plan.files.waiting = removals.waiting;
    plan.files.removeTo = tidy.keepMode;
}

}  // namespace

const FileSystemView& realFileSystem()
{
    // One instance for the whole program, made on first use.
    static const RealFileSystem fs;
    return fs;
}

Message warningMessage(Warning w)
{
    // Each Warning has its own text; a value outside the enumerators gives an empty Message.
    switch (w) {
    case Warning::TimeNotSet:
        return STAMPEL_TEXT("stampel::Warnings", "time not set");
    case Warning::TimeNotValid:
        return STAMPEL_TEXT("stampel::Warnings", "time not valid");
    case Warning::NeverDue:
        return STAMPEL_TEXT("stampel::Warnings", "frequency never due");
    case Warning::NoInputFile:
        return STAMPEL_TEXT("stampel::Warnings", "no input file");
    case Warning::InputMissing:
        return STAMPEL_TEXT("stampel::Warnings", "input file missing");
    case Warning::InputIsFolder:
        return STAMPEL_TEXT("stampel::Warnings", "input is a folder");
    case Warning::NameTaken:
        return STAMPEL_TEXT("stampel::Warnings", "new name already taken");
    case Warning::UnsafeName:
        return STAMPEL_TEXT("stampel::Warnings", "unsafe new name");
    case Warning::InputOpen:
        return STAMPEL_TEXT("stampel::Warnings", "input file still open");
    case Warning::InputOpenNotAppending:
        return STAMPEL_TEXT("stampel::Warnings", "input file open without appending");
    case Warning::ArchiveMissing:
        return STAMPEL_TEXT("stampel::Warnings", "archive folder missing");
    case Warning::NoPreambleToKeep:
        return STAMPEL_TEXT("stampel::Warnings", "no preamble to tell old files by");
    case Warning::Overdue:
        return STAMPEL_TEXT("stampel::Warnings", "overdue");
    }
    return {};
}

std::string warningText(Warning w)
{
    return warningMessage(w).english();
}

Message warningAbout(Warning w, Message what)
{
    // The warning, then what it is about: "%1: %2".
    return STAMPEL_TEXT("stampel::Warnings", "%1: %2").arg(warningMessage(w)).arg(std::move(what));
}

std::string warningsText(const std::vector<Warning>& warnings)
{
    std::string out;
    for (const Warning w : warnings) {
        if (!out.empty())
            out += "; ";
        out += warningText(w);
    }
    return out;
}

std::vector<Message> warningMessages(const SessionPlan& plan)
{
    std::vector<Message> out;
    for (const Warning w : plan.warnings) {
        Message m = warningMessage(w);
        // For the two open-file warnings the writers are named when known: "input file still open
        // by PID 4242 (bash)".
        if ((w == Warning::InputOpen || w == Warning::InputOpenNotAppending) && !plan.files.openBy.empty())
            m = STAMPEL_TEXT("stampel::Warnings", "%1 by %2").arg(m).arg(openWritersText(plan.files.openBy));
        out.push_back(std::move(m));
    }
    return out;
}

std::string warningsText(const SessionPlan& plan)
{
    std::string out;
    // Joined with "; " like the other overload, but with the writers named.
    for (const std::string& w : englishTexts(warningMessages(plan)))
        out += (out.empty() ? "" : "; ") + w;
    return out;
}

std::vector<DatedFile> sessionDatedFiles(const SessionModel& session, const FileSystemView& fs)
{
    const SessionValues& v = session.values();
    std::vector<DatedFile> files;
    // No input file means no folders to look in, so no files.
    if (v.inputFile.empty())
        return files;
    const std::string inputName = FileNamePart(v.inputFile);
    bool inInputFolder = true;
    for (const std::string& folder : tidyFolders(v.inputFile, v.tidy.archiveDir)) {
        for (const FileSystemView::Entry& e : fs.list(folder)) {
            // The input's own name is skipped only in the first folder tidyFolders gives; in the
            // later ones a file of that name counts if its name matches.
            if (!e.regularFile || (inInputFolder && e.name == inputName))
                continue;
            // Only a regular file whose name matches the preamble, extension and date format
            // counts, with the date read from its name.
            if (const auto dated = matchDatedName(e.name, v.preamble, v.extension, v.dateFormat))
                files.push_back(DatedFile{pathInFolder(folder, e.name), *dated});
        }
        inInputFolder = false;
    }
    return files;
}

bool SessionPlan::has(Warning w) const
{
    return std::find(warnings.begin(), warnings.end(), w) != warnings.end();
}

std::optional<std::string> freeNewPath(const SessionModel& session, const LocalDate& date,
                                       const FileSystemView& fs)
{
    const std::string first = newPathFor(session, date);
    // The plain name first; when it is taken and the session adds no counter, none.
    if (!taken(fs, first))
        return first;
    if (session.values().onCollision != OnCollision::AddCounter)
        return std::nullopt;
    // Counters start at 2, the plain name being the first; when every one up to kLastNameCounter
    // is taken, none.
    for (int counter = 2; counter <= kLastNameCounter; ++counter) {
        std::string path = newPathFor(session, date, counter);
        if (!taken(fs, path))
            return path;
    }
    return std::nullopt;
}

SessionPlan planSession(const SessionModel& session, const LocalDateTime& now, const LocaleFormats& locale,
                        const FileSystemView& fs)
{
    SessionPlan plan;
    plan.active = session.active;
    const SetTime& t = session.time();
    if (t.problem == SetTime::NotSet)
        plan.warnings.push_back(Warning::TimeNotSet);
    else if (t.problem == SetTime::NotValid)
        plan.warnings.push_back(Warning::TimeNotValid);

    if (t.problem == SetTime::Ok) {
        const LocalDate today = now.date();
        LocalDate last = session.lastRename;
        // A catch-up that is due now is made at the next tick, unless the
        // day's name is there already: then the day counts as done.
        const RenameDue due = decideRename(session, std::nullopt, false, now, locale);
        // With no previous tick decideRename can only give a catch-up. If today's name is there
        // already, today counts as done: the search starts tomorrow and no Overdue follows.
        if (due.kind == DueKind::CatchUp) {
            if (taken(fs, newPathFor(session, today))) {
                last = today;
            } else {
                plan.when = nextMinute(now);
                plan.catchUp = true;
            }
        }
        if (!plan.when) {
            // Days after lastRename only, and after the current minute; a week
            // of them holds every frequency's next day.
            LocalDate d = compareDates(last, today) >= 0 ? addDays(last, 1) : today;
            for (int n = 0; n < 8 && !plan.when; ++n, d = addDays(d, 1)) {
                // Example: at 7:05:30 with set time 7:05, today is not after now, so the first
                // matching day from tomorrow is taken; a later day is after now at any set time.
                const bool afterNow = compareDates(d, today) > 0 || t.hour > now.hour ||
                    (t.hour == now.hour && t.minute > now.minute);
                if (afterNow && matches(session, d, locale))
                    plan.when = at(d, t.hour, t.minute);
            }
            if (!plan.when)
                plan.warnings.push_back(Warning::NeverDue);
        }
        // Overdue: an active session with no catch-up planned, not renamed today, whose set time
        // today on a matching day is before the current minute.
        if (session.active && !plan.catchUp && compareDates(last, today) < 0 &&
            matches(session, today, locale) &&
            compareDateTimes(at(today, t.hour, t.minute), minuteOf(now)) < 0)
            plan.warnings.push_back(Warning::Overdue);
    }

    const std::string& input = session.values().inputFile;
    if (input.empty()) {
        plan.warnings.push_back(Warning::NoInputFile);
    } else {
        switch (fs.kind(input)) {
        case PathKind::Missing:
            plan.warnings.push_back(Warning::InputMissing);
            break;
        case PathKind::Folder:
            plan.warnings.push_back(Warning::InputIsFolder);
            break;
        case PathKind::File:
        // A special file is let through as a regular one is.
        case PathKind::Other:
            break;
        }
    }

    // With an unsafe name no new path is made, so newPath stays empty and the views show no name.
    if (session.nameProblem()) {
        plan.warnings.push_back(Warning::UnsafeName);
    } else if (plan.when) {
        if (auto path = freeNewPath(session, plan.when->date(), fs)) {
            plan.newPath = std::move(*path);
        } else {
            // With no free name the plain name is kept for the views, and NameTaken makes
            // previewFiles plan no rename.
            plan.newPath = newPathFor(session, plan.when->date());
            plan.warnings.push_back(Warning::NameTaken);
        }
    }
    // previewFiles reads the warnings and newPath set above, so it comes last.
    previewFiles(session, plan, fs);
    return plan;
}

std::vector<LocalDate> missedRenames(const SessionModel& session, const LocalDateTime& since,
                                     const LocalDateTime& now, const LocaleFormats& locale)
{
    std::vector<LocalDate> missed;
    const SetTime& t = session.time();
    // No valid time, or since at or after now, gives none.
    if (t.problem != SetTime::Ok || compareDateTimes(since, now) >= 0)
        return missed;
    const LocalDate today = now.date();
    LocalDate d = since.date();
    // However old since is, at most kMissedDaysLooked days back from today are looked at.
    if (const LocalDate earliest = addDays(today, -kMissedDaysLooked); compareDates(d, earliest) < 0)
        d = earliest;
    // With catch-up on, today is left to the catch-up, so only days up to yesterday can be missed.
    const LocalDate last = session.values().catchUp ? addDays(today, -1) : today;
    for (; compareDates(d, last) <= 0; d = addDays(d, 1)) {
        const LocalDateTime when = at(d, t.hour, t.minute);
        // Example: since Mon 8:00, now Wed 9:00, daily at 7:05, catch-up off, last rename Sun: Tue
        // and Wed count; Mon's 7:05 lies before since.
        if (compareDates(d, session.lastRename) > 0 && compareDateTimes(when, since) > 0 &&
            compareDateTimes(when, minuteOf(now)) < 0 && matches(session, d, locale))
            missed.push_back(d);
    }
    return missed;
}

std::vector<LocalDate> missedSinceLastRun(const SessionModel& session, const LocalDateTime& now,
                                          const LocaleFormats& locale)
{
    if (!session.lastRun.when)
        return {};
    // Counted from the last run's time; with none known, no days.
    return missedRenames(session, *session.lastRun.when, now, locale);
}

bool IsRenameDue(const SessionModel& session, const LocalDateTime& now, const LocaleFormats& locale)
{
    const SetTime& t = session.time();
    // Due in the set time's exact minute, at any second, on a matching day only.
    return t.problem == SetTime::Ok && now.hour == t.hour && now.minute == t.minute &&
        matches(session, now.date(), locale);
}

RenameDue decideRename(const SessionModel& session, const std::optional<LocalDateTime>& previousTick,
                       bool continuous, const LocalDateTime& now, const LocaleFormats& locale)
{
    const SetTime& t = session.time();
    if (t.problem != SetTime::Ok)
        return {};
    const LocalDate today = now.date();
    const auto notYet = [&](const LocalDate& d) { return compareDates(d, session.lastRename) > 0; };

    // With a previous tick, a continuous gap is searched for a set time passed between the two
    // ticks, else only the exact minute counts; either is on time only for a date after
    // lastRename, so a day is renamed once.
    if (previousTick) {
        std::optional<LocalDate> onTime;
        if (continuous)
            onTime = setTimeBetween(session, *previousTick, now, locale);
        if (!onTime && IsRenameDue(session, now, locale))
            onTime = today;
        if (onTime && notYet(*onTime))
            return {DueKind::OnTime, *onTime};
    }

    // Catch-up compares with now, not its minute: at 7:05:30 with set time 7:05 and no previous
    // tick, today is a catch-up.
    if (session.values().catchUp && notYet(today) && matches(session, today, locale) &&
        compareDateTimes(at(today, t.hour, t.minute), now) <= 0)
        return {DueKind::CatchUp, today};
    return {};
}

std::optional<Refusal> activationRefusal(const SessionModel& session, bool activating)
{
    const SessionValues& v = session.values();
    // The texts "Hour" or "Min" are refused whether activating or not; the other time problems
    // only when activating.
    if (v.hourText == "Hour" || v.minuteText == "Min")
        return Refusal::TimeNotSet;
    if (activating) {
        // An active session is saved as the hour's list position and the
        // minute's text: only a time that both hold exactly may run, so that
        // what was active comes back due at the same time.
        if (session.time().problem == SetTime::NotSet)
            return Refusal::TimeNotSet;
        if (session.time().problem == SetTime::NotValid)
            return Refusal::TimeNotValid;
    }
    // The order of the checks decides which refusal is given when several apply.
    if (v.inputFile.empty())
        return Refusal::NoInputFile;
    if (activating && session.nameProblem())
        return Refusal::UnsafeName;
    // With no preamble, every file named by a date alone would count as one
    // of the session's old files.
    if (activating && v.tidy.keepsFewer() && v.preamble.empty())
        return Refusal::NoPreambleToKeep;
    return std::nullopt;
}

Message refusalMessage(Refusal r, const SessionModel& session)
{
    switch (r) {
    case Refusal::TimeNotSet:
        return STAMPEL_TEXT("stampel::Refusals", "You forgot to set the time!");
    case Refusal::TimeNotValid:
        return STAMPEL_TEXT("stampel::Refusals",
                            "That is not a time! Set an hour from 1 to 12 and a minute from 00 to 59.");
    case Refusal::NoInputFile:
        return STAMPEL_TEXT("stampel::Refusals", "You forgot to select a file to rename!");
    case Refusal::UnsafeName:
        // The session's own message, or an empty Message when it has no name problem.
        return session.nameProblem() ? session.nameProblem()->message : Message();
    case Refusal::NoPreambleToKeep:
        return STAMPEL_TEXT("stampel::Refusals",
                            "Removing old files needs a preamble: without one, every file named by a date "
                            "alone would count as this session's. Set a preamble, or keep every file.");
    }
    return {};
}

Warning refusalWarning(Refusal r)
{
    switch (r) {
    case Refusal::TimeNotSet:
        return Warning::TimeNotSet;
    case Refusal::TimeNotValid:
        return Warning::TimeNotValid;
    case Refusal::NoInputFile:
        return Warning::NoInputFile;
    case Refusal::UnsafeName:
        return Warning::UnsafeName;
    case Refusal::NoPreambleToKeep:
        return Warning::NoPreambleToKeep;
    }
    // Each Refusal maps to the Warning of the same name; TimeNotSet is the fallback for a value
    // outside them.
    return Warning::TimeNotSet;
}

RenameNowDecision decideRenameNow(const SessionModel& session, const std::string& caption,
                                  const LocalDate& today, const FileSystemView& fs)
{
    // An empty decision lets the rename go ahead; the first failing check gives the refusal.
    if (session.values().inputFile.empty())
        return {refusalMessage(Refusal::NoInputFile, session)};
    if (session.nameProblem())
        return {session.nameProblem()->message};
    // One rename per date, and never a date before the last one.
    const LocalDate& last = session.lastRename;
    // Example: last rename 16 Dec, today 15 Dec: refused. A null last date passes.
    if (!last.isNull() && compareDates(last, today) > 0)
        return {STAMPEL_TEXT("stampel::Refusals",
                             "The computer's clock is set before the last rename of %1 (%2): nothing was "
                             "renamed.")
                    .arg(caption)
                    .arg(isoDateText(last))};
    // Renamed today already: this run saw it happen, or (after a restart) the
    // day's name is there. After a failed attempt it may be tried again.
    const LastRun& run = session.lastRun;
    const bool failedToday = run.failed() && run.when && run.when->date() == today;
    const std::string first = newPathFor(session, today);
    // Refused only when all three hold: last == today, no failed attempt today, and today's plain
    // name exists.
    if (last == today && !failedToday && taken(fs, first))
        return {STAMPEL_TEXT("stampel::Refusals", "%1 has renamed its file today already: %2")
                    .arg(caption)
                    .arg(first)};
    return {};
}

}  // namespace stampel
