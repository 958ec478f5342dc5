/*
 * Builds the `--list` text. listSessions numbers the stored sessions from 1, turns each into a
 * model with startedFromStored, and asks nextPlans for its next plans. It writes one
 * sessionListLine per plan, then the removal lines of the first plan only. nextPlans runs the
 * planner again and again on a copy of the model, moving its last rename date and start time to
 * each planned rename.
 */
#include "settings/sessionlist.h"

#include <algorithm>

#include "core/calendar.h"
#include "settings/storedsessions.h"

namespace stampel {

std::string sessionListLine(int number, const SessionPlan& plan, const LastRun& last)
{
    std::string out = std::to_string(number);
    out += plan.active ? "\tactive\t" : "\tinactive\t";
    // An inactive or undated plan gets "-" for both time and path, so every line keeps seven
    // fields.
    if (plan.active && plan.when) {
        out += isoMinuteText(*plan.when);
        out += "\t" + (plan.newPath.empty() ? std::string("-") : plan.newPath);
    } else {
        out += "-\t-";
    }
    // The note is empty when there is no catch-up and no warning; the two are joined by "; " when
    // both are there.
    std::string note = plan.active && plan.catchUp ? "catch-up" : "";
    if (!plan.warnings.empty())
        note += (note.empty() ? "" : "; ") + warningsText(plan);
    out += "\t" + note;
    if (last.when)
        out +=
            "\t" + isoMinuteText(*last.when) + "\t" + (last.result.empty() ? std::string("-") : last.result);
    else
        out += "\t-\t-";
    return out;
}

std::vector<SessionPlan> nextPlans(const SessionModel& session, const LocalDateTime& now,
                                   const LocaleFormats& locale, const FileSystemView& fs, int count)
{
    std::vector<SessionPlan> plans;
    SessionModel m = session;
    LocalDateTime at = now;
    // std::max makes a count of 0 or less still give one plan.
    for (int i = 0; i < std::max(count, 1); ++i) {
        plans.push_back(planSession(m, at, locale, fs));
        const SessionPlan& plan = plans.back();
        // A plan without a rename is the last one returned: nothing follows it.
        if (!plan.active || !plan.when)
            break;
        // The next after it: that day done, from its minute on.
        m.lastRename = plan.when->date();
        at = *plan.when;
    }
    return plans;
}

SessionListing listSessions(const std::vector<SessionSettings>& sessions, const LocalDateTime& now,
                            const LocaleFormats& locale, const FileSystemView& fs, int count)
{
    SessionListing out;
    out.text = "session\tstate\tnext rename\tnew name\tnote\tlast run\tlast result\n";
    int number = 0;
    for (const SessionSettings& s : sessions) {
        ++number;
        const SessionModel m = startedFromStored(s);
        const std::vector<SessionPlan> plans = nextPlans(m, now, locale, fs, count);
        for (const SessionPlan& plan : plans)
            out.text += sessionListLine(number, plan, m.lastRun) + "\n";
        // The old files the next rename removes, after the session's renames.
        out.text += sessionRemovalLines(number, plans.front());
        // Only the first plan's warnings count here; warnings on later plans never set trouble.
        if (m.active && (!plans.front().warnings.empty() || m.lastRun.failed()))
            out.trouble = true;
    }
    return out;
}

std::string sessionRemovalLines(int number, const SessionPlan& plan)
{
    if (!plan.active || !plan.when)
        return {};
    std::string out;
    const std::string how = plan.files.removeTo == KeepMode::Delete ? "delete" : "trash";
    // The trailing TAB before the line end is the empty fifth field.
    for (const std::string& path : plan.files.remove)
        out += std::to_string(number) + ".remove\t" + how + "\t" + isoMinuteText(*plan.when) + "\t" + path +
            "\t\n";
    return out;
}

}  // namespace stampel
