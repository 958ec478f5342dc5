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

std::string sessionListText(const std::vector<SessionSettings>& sessions, const LocalDateTime& now,
                            const LocaleFormats& locale, const PathExists& exists)
{
    std::string out = "session\tstate\tnext rename\tnew name\tnote\n";
    int number = 0;
    for (const SessionSettings& s : sessions) {
        const NextRename next = findNextRename(ruleFromStored(s), now, s.lastRename, locale, exists);
        std::vector<const char*> notes;
        if (next.catchUp)
            notes.push_back("catch-up");
        notes.insert(notes.end(), next.warnings.begin(), next.warnings.end());

        out += std::to_string(++number);
        out += s.active ? "\tactive\t" : "\tinactive\t";
        if (next.when) {
            out += isoDateText(next.when->date()) + " " + twoDigits(next.when->hour) + ":" +
                twoDigits(next.when->minute);
            out += "\t" + next.newPath;
        } else {
            out += "-\t-";
        }
        out += "\t" + joinWarnings(notes) + "\n";
    }
    return out;
}

}  // namespace stampel
