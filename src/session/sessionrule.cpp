/*
 * Decides whether a frequency text names a given date, reads hour and minute text strictly into a
 * 24-hour set time, and builds the dated output path. A local helper trims spaces and tabs and
 * accepts only one or two decimal digits within a range. parseHourText and parseMinuteText pass
 * their own ranges to that helper, and parseSetTime uses both once neither text is blank or a
 * placeholder. buildDatedName keeps the input's directory part and appends the preamble,
 * dateText's date, an optional counter and an extension.
 */
#include "session/sessionrule.h"

#include <cstddef>

namespace stampel {

namespace {

// Strips only spaces and tabs from both ends; a newline or other whitespace stays and then fails
// the digit check.
std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// One or two decimal digits and nothing else, within [low, high].
std::optional<int> smallNumber(std::string_view text, int low, int high)
{
    text = trimBlanks(text);
    // Anything longer than two characters is refused before reading, so v never exceeds 99; "007"
    // fails even though its value would fit.
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    int v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    // Example: " 07 " trims to "07", reads as 7 and passes the hour range 1..12; "0" reads fine
    // but fails that range.
    if (v < low || v > high)
        return std::nullopt;
    return v;
}

std::string digits(int value, int width)
{
    // Pads with leading zeros only up to the width and writes the absolute value: 5 with width 2
    // gives "05", while 12345 with width 4 stays "12345".
    std::string s = std::to_string(value < 0 ? -value : value);
    while (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), '0');
    return s;
}

}  // namespace

bool frequencyMatches(std::string_view frequencyText, const LocalDate& date, const LocaleFormats& locale)
{
    const int weekday = dayOfWeek(date);  // 0 = Sunday
    if (frequencyText == "Daily")
        return true;
    if (frequencyText == "Weekdays")
        return weekday >= 1 && weekday <= 5;
    if (frequencyText == "Weekends")
        return weekday == 0 || weekday == 6;
    // The list's own name of the day: the list shows it translated, and the
    // session keeps the list's position, which stands for it.
    if (frequencyText == kFrequencyTexts[1 + static_cast<std::size_t>(weekday)])
        return true;
    // An empty frequency text never matches, whatever weekdayName gives.
    return !frequencyText.empty() && frequencyText == weekdayName(date, locale);
}

std::string dateText(const LocalDate& date, DateFormat format)
{
    const std::string mm = digits(date.month, 2);
    const std::string dd = digits(date.day, 2);
    switch (format) {
    case DateFormat::YYYYMMDD:
        return digits(date.year, 4) + mm + dd;
    case DateFormat::YYYY_MM_DD:
        return digits(date.year, 4) + "-" + mm + "-" + dd;
    case DateFormat::YYMMDD:
        break;
    }
    // YYMMDD, and any value outside the three cases, reaches here; the double modulo keeps the
    // two-digit year in 0..99 even for a negative year, e.g. 2003 gives "03" and "030514".
    return digits(((date.year % 100) + 100) % 100, 2) + mm + dd;
}

std::optional<int> parseHourText(std::string_view text)
{
    return smallNumber(text, 1, 12);
}

std::optional<int> parseMinuteText(std::string_view text)
{
    return smallNumber(text, 0, 59);
}

SetTime parseSetTime(std::string_view hourText, std::string_view minuteText, std::string_view amPmText)
{
    const auto unset = [](std::string_view text, std::string_view placeholder) {
        const std::string_view t = trimBlanks(text);
        return t.empty() || t == placeholder;
    };
    SetTime t;
    // The placeholder check compares exactly after trimming; if either text is unset the result is
    // NotSet, even when the other text is invalid.
    if (unset(hourText, "Hour") || unset(minuteText, "Min"))
        return t;  // NotSet
    const auto hour = parseHourText(hourText);
    const auto minute = parseMinuteText(minuteText);
    if (!hour || !minute) {
        t.problem = SetTime::NotValid;
        return t;
    }
    t.problem = SetTime::Ok;
    t.minute = *minute;
    // Example: "12" AM gives 0, "7" AM gives 7, "12" with any other text gives 12, "7" PM gives
    // 19.
    if (amPmText == "AM")
        t.hour = *hour == 12 ? 0 : *hour;
    else
        t.hour = *hour == 12 ? 12 : *hour + 12;
    return t;
}

std::string buildDatedName(std::string_view inputPath, std::string_view preamble, std::string_view extension,
                           const LocalDate& date, DateFormat format, int counter, std::string_view separators)
{
    // Finds the last character that is any of the separators; the kept directory part includes it,
    // and with none the name has no directory.
    const std::size_t k = inputPath.find_last_of(separators);
    std::string out;
    if (k != std::string_view::npos)
        out.assign(inputPath.substr(0, k + 1));
    out += preamble;
    out += dateText(date, format);
    // Example: preamble "RPT", date "030514", counter 2 and extension "log" give
    // "RPT030514-2.log".
    if (counter >= 2)
        out += "-" + std::to_string(counter);
    out += '.';
    out += extension.empty() ? std::string_view("txt") : extension;
    return out;
}

}  // namespace stampel
