/*
 * Works out when a session's next rename will be, and what would make it fail, without renaming
 * anything. findNextRename parses the set time and asks decideRename whether a catch-up is due
 * now. If none is, it searches forward day by day for the first day after the current minute that
 * the frequency allows. It then checks the input file and whether the new name for that date is
 * taken. Every existence test goes through the PathExists it is given.
 */
#include "session/nextrename.h"

#include <filesystem>
#include <system_error>

#include "core/calendar.h"
#include "session/duedecision.h"

namespace stampel {

bool pathExists(const std::string& path)
{
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as there. Any error in
    // reading the status counts as absent.
    const auto st = std::filesystem::symlink_status(path, ec);
    return !ec && st.type() != std::filesystem::file_type::not_found;
}

NextRename findNextRename(const SessionRule& rule, const LocalDateTime& now, const LocalDate& lastRename,
                          const LocaleFormats& locale, const PathExists& exists)
{
    NextRename next;
    const SetTime t = parseSetTime(rule.hourText, rule.minuteText, rule.amPmText);
    if (t.problem == SetTime::NotSet)
        next.warnings.push_back(warning::TimeNotSet);
    else if (t.problem == SetTime::NotValid)
        next.warnings.push_back(warning::TimeNotValid);

    if (t.problem == SetTime::Ok) {
        const LocalDate today = now.date();
        // last moves to today when today's name already exists, so the search below starts
        // tomorrow.
        LocalDate last = lastRename;
        // A catch-up that is due now is made at the next tick, unless the
        // day's name is there already: then the day counts as done.
        const RenameDue due = decideRename(rule, std::nullopt, false, now, lastRename, locale);
        if (due.kind == DueKind::CatchUp) {
            if (exists(newPathFor(rule, today))) {
                last = today;
            } else {
                next.when = nextMinute(now);
                next.catchUp = true;
            }
        }
        if (!next.when) {
            // Days after lastRename only, and after the current minute; a week
            // of them holds every frequency's next day.
            LocalDate d = compareDates(last, today) >= 0 ? addDays(last, 1) : today;
            // At most eight days are tried. If none matches the frequency, NeverDue is added and
            // newPath stays empty.
            for (int n = 0; n < 8 && !next.when; ++n, d = addDays(d, 1)) {
                const LocalDateTime when{d.year, d.month, d.day, t.hour, t.minute, 0};
                const bool afterNow = compareDates(d, today) > 0 || t.hour > now.hour ||
                    (t.hour == now.hour && t.minute > now.minute);
                if (afterNow && frequencyMatches(rule.frequencyText, d, locale))
                    next.when = when;
            }
            if (!next.when)
                next.warnings.push_back(warning::NeverDue);
        }
    }

    if (rule.inputPath.empty())
        next.warnings.push_back(warning::NoInputFile);
    else if (!exists(rule.inputPath))
        next.warnings.push_back(warning::InputMissing);

    if (next.when) {
        // The name is built for the found day, so a rename due tomorrow checks tomorrow's name.
        // NameTaken is added only when a collision fails instead of adding a counter.
        next.newPath = newPathFor(rule, next.when->date());
        if (rule.onCollision == OnCollision::Fail && exists(next.newPath))
            next.warnings.push_back(warning::NameTaken);
    }
    return next;
}

// Warnings are joined with "; " between them. An empty list gives an empty string.
std::string joinWarnings(const std::vector<const char*>& warnings)
{
    std::string out;
    for (const char* w : warnings) {
        if (!out.empty())
            out += "; ";
        out += w;
    }
    return out;
}

}  // namespace stampel
