#include "session/nextruntext.h"

#include <cstddef>

#include "core/paths.h"

namespace stampel {

std::string shortTimePattern(const std::string& longTime)
{
    // Drops the seconds and the one separator before them, outside quotes.
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < longTime.size(); ++i) {
        const char c = longTime[i];
        if (c == '\'')
            quoted = !quoted;
        if (quoted || c != 's') {
            out += c;
            continue;
        }
        while (i + 1 < longTime.size() && longTime[i + 1] == 's')
            ++i;
        if (!out.empty() && out.back() != '\'' &&
            !((out.back() >= 'a' && out.back() <= 'z') || (out.back() >= 'A' && out.back() <= 'Z')))
            out.pop_back();
    }
    return out;
}

std::string nextRunWhen(const LocalDateTime& when, const LocaleFormats& locale)
{
    return formatDateTime(when, "ddd d MMM yyyy " + shortTimePattern(locale.longTime), locale);
}

std::string nextRunText(const SessionPlan& plan, const LocaleFormats& locale)
{
    if (!plan.when)
        return {};
    // No name where it would be unsafe: the rename will refuse it.
    std::string text = nextRunWhen(*plan.when, locale);
    if (!plan.newPath.empty())
        text += " \u2192 " + FileNamePart(plan.newPath);
    if (plan.catchUp)
        text += " (catch-up)";
    return text;
}

std::string planSummary(const SessionPlan& plan, const LocaleFormats& locale)
{
    if (!plan.active)
        return "Not active";
    if (!plan.when)
        return "No next rename";
    return "Next: " + nextRunText(plan, locale);
}

}  // namespace stampel
