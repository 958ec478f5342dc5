#include "settings/sessionlist.h"

#include "core/calendar.h"
#include "settings/storedsessions.h"

namespace stampel {

namespace {

std::string twoDigits(int v)
{
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

}  // namespace

std::string sessionListLine(int number, const SessionPlan& plan)
{
    std::string out = std::to_string(number);
    out += plan.active ? "\tactive\t" : "\tinactive\t";
    if (plan.active && plan.when) {
        out += isoDateText(plan.when->date()) + " " + twoDigits(plan.when->hour) + ":" +
            twoDigits(plan.when->minute);
        out += "\t" + (plan.newPath.empty() ? std::string("-") : plan.newPath);
    } else {
        out += "-\t-";
    }
    std::string note = plan.active && plan.catchUp ? "catch-up" : "";
    if (!plan.warnings.empty())
        note += (note.empty() ? "" : "; ") + warningsText(plan.warnings);
    return out + "\t" + note;
}

std::string sessionListText(const std::vector<SessionSettings>& sessions, const LocalDateTime& now,
                            const LocaleFormats& locale, const FileSystemView& fs)
{
    std::string out = "session\tstate\tnext rename\tnew name\tnote\n";
    int number = 0;
    for (const SessionSettings& s : sessions)
        out += sessionListLine(++number, planSession(startedFromStored(s), now, locale, fs)) + "\n";
    return out;
}

}  // namespace stampel
