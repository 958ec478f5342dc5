#include "settings/sessionlist.h"

#include "core/calendar.h"
#include "settings/storedsessions.h"

namespace stampel {

namespace {

std::string twoDigits(int v)
{
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

std::string whenText(const LocalDateTime& when)
{
    return isoDateText(when.date()) + " " + twoDigits(when.hour) + ":" + twoDigits(when.minute);
}

}  // namespace

std::string sessionListLine(int number, const SessionPlan& plan)
{
    std::string out = std::to_string(number);
    out += plan.active ? "\tactive\t" : "\tinactive\t";
    if (plan.active && plan.when) {
        out += whenText(*plan.when);
        out += "\t" + (plan.newPath.empty() ? std::string("-") : plan.newPath);
    } else {
        out += "-\t-";
    }
    std::string note = plan.active && plan.catchUp ? "catch-up" : "";
    if (!plan.warnings.empty())
        note += (note.empty() ? "" : "; ") + warningsText(plan);
    return out + "\t" + note;
}

std::string sessionListText(const std::vector<SessionSettings>& sessions, const LocalDateTime& now,
                            const LocaleFormats& locale, const FileSystemView& fs)
{
    std::string out = "session\tstate\tnext rename\tnew name\tnote\n";
    int number = 0;
    for (const SessionSettings& s : sessions) {
        const SessionPlan plan = planSession(startedFromStored(s), now, locale, fs);
        out += sessionListLine(++number, plan) + "\n";
        out += sessionRemovalLines(number, plan);
    }
    return out;
}

std::string sessionRemovalLines(int number, const SessionPlan& plan)
{
    if (!plan.active || !plan.when)
        return {};
    std::string out;
    const std::string how = plan.files.removeTo == KeepMode::Delete ? "delete" : "trash";
    for (const std::string& path : plan.files.remove)
        out +=
            std::to_string(number) + ".remove\t" + how + "\t" + whenText(*plan.when) + "\t" + path + "\t\n";
    return out;
}

}  // namespace stampel
