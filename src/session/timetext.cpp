/*
 * Checks a session's hour and minute texts strictly. Spaces and tabs around them are trimmed,
 * empty or placeholder text is NotSet, and anything but plain digits in range is NotValid.
 */
#include "session/timetext.h"

#include <optional>

namespace stampel {

namespace {

std::string_view trimmed(std::string_view s)
{
    // Only spaces and tabs are trimmed; a newline or other whitespace makes the text invalid.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Digits only, at most two of them once leading zeros are gone.
std::optional<int> wholeNumber(std::string_view s)
{
    if (s.empty())
        return std::nullopt;
    int value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping above 99 keeps the int from overflowing on long digit runs. "0007" still reads
        // as 7, because leading zeros leave the value at 0.
        if (value > 99)
            return std::nullopt;
    }
    return value;
}

}  // namespace

TimeProblem CheckSetTime(std::string_view hourText, std::string_view minuteText)
{
    const std::string_view hour = trimmed(hourText);
    const std::string_view minute = trimmed(minuteText);
    // The placeholders are compared exactly after trimming, so " Hour " is NotSet but "hour" is
    // NotValid.
    if (hour.empty() || minute.empty() || hour == "Hour" || minute == "Min")
        return TimeProblem::NotSet;
    const auto h = wholeNumber(hour);
    const auto m = wholeNumber(minute);
    // Hours follow a 12-hour clock, so "0" and "13" fail as hours, while minute "0" passes.
    if (!h || !m || *h < 1 || *h > 12 || *m > 59)
        return TimeProblem::NotValid;
    return TimeProblem::None;
}

}  // namespace stampel
