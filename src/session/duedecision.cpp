#include "session/duedecision.h"

#include "core/calendar.h"

namespace stampel {

namespace {

LocalDateTime at(const LocalDate& d, int hour, int minute)
{
    return {d.year, d.month, d.day, hour, minute, 0};
}

// The latest date whose set time lies after `after` and at or before `upTo`,
// and that matches the frequency. A continuous gap spans a minute or so, so
// a day or two are looked at; never more than a week back.
std::optional<LocalDate> setTimeBetween(const SetTime& t, const SessionRule& rule, const LocalDateTime& after,
                                        const LocalDateTime& upTo, const LocaleFormats& locale)
{
    if (compareDateTimes(after, upTo) >= 0)
        return std::nullopt;
    LocalDate d = upTo.date();
    for (int n = 0; n < 8 && compareDates(d, after.date()) >= 0; ++n, d = addDays(d, -1)) {
        const LocalDateTime when = at(d, t.hour, t.minute);
        if (compareDateTimes(when, after) > 0 && compareDateTimes(when, upTo) <= 0 &&
            frequencyMatches(rule.frequencyText, d, locale))
            return d;
    }
    return std::nullopt;
}

}  // namespace

RenameDue decideRename(const SessionRule& rule, const std::optional<LocalDateTime>& previousTick,
                       bool continuous, const LocalDateTime& now, const LocalDate& lastRename,
                       const LocaleFormats& locale)
{
    const SetTime t = parseSetTime(rule.hourText, rule.minuteText, rule.amPmText);
    if (t.problem != SetTime::Ok)
        return {};
    const LocalDate today = now.date();
    const auto notYet = [&](const LocalDate& d) { return compareDates(d, lastRename) > 0; };

    if (previousTick) {
        std::optional<LocalDate> onTime;
        if (continuous)
            onTime = setTimeBetween(t, rule, *previousTick, now, locale);
        if (!onTime && now.hour == t.hour && now.minute == t.minute &&
            frequencyMatches(rule.frequencyText, today, locale))
            onTime = today;
        if (onTime && notYet(*onTime))
            return {DueKind::OnTime, *onTime};
    }

    if (rule.catchUp && notYet(today) && frequencyMatches(rule.frequencyText, today, locale) &&
        compareDateTimes(at(today, t.hour, t.minute), now) <= 0)
        return {DueKind::CatchUp, today};
    return {};
}

}  // namespace stampel
