/*
 * Gregorian date arithmetic and the fixed-width ISO texts for dates and minutes. addDays converts
 * a date to a serial day count from 1970-01-01, adds the days and converts back, so month and year
 * ends need no special cases. The parsers check the layout character by character, then use
 * isValidDate to reject dates that do not exist.
 */
#include "core/calendar.h"

#include <tuple>

namespace stampel {

namespace {

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Expects a month of 1 to 12; isValidDate checks the month first, so its short-circuit keeps the
// table index in range.
int daysInMonth(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 (Howard Hinnant's days_from_civil).
long long daysFromCivil(int y, int m, int d)
{
    // Years are counted from March so that the leap day ends the year. Worked example: 1970-01-01
    // gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4*146097 + 135080 - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalDate civilFromDays(long long z)
{
    z += 719468;
    // The inverse of daysFromCivil; the negative branch makes the division round down, so negative
    // counts land in the earlier era.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so 10 and 11 are January and February, which belong to the next
    // civil year.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}

std::string digits(int value, int width)
{
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width)
        s.insert(s.begin(), '0');
    return s;
}

}  // namespace

bool isValidDate(const LocalDate& d)
{
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
        d.day <= daysInMonth(d.year, d.month);
}

LocalDate addDays(const LocalDate& d, int days)
{
    return civilFromDays(daysFromCivil(d.year, d.month, d.day) + days);
}

int compareDates(const LocalDate& a, const LocalDate& b)
{
    // Tuples compare field by field with the year first, which puts year 0 below every valid year.
    const auto ta = std::make_tuple(a.year, a.month, a.day);
    const auto tb = std::make_tuple(b.year, b.month, b.day);
    return ta < tb ? -1 : (tb < ta ? 1 : 0);
}

int compareDateTimes(const LocalDateTime& a, const LocalDateTime& b)
{
    const auto ta = std::make_tuple(a.year, a.month, a.day, a.hour, a.minute, a.second);
    const auto tb = std::make_tuple(b.year, b.month, b.day, b.hour, b.minute, b.second);
    return ta < tb ? -1 : (tb < ta ? 1 : 0);
}

LocalDateTime nextMinute(const LocalDateTime& t)
{
    LocalDateTime n = t;
    n.second = 0;
    // Each field carries only when it overflows. For example, 2026-12-31 23:59 rolls to 00:00 and
    // goes through addDays to 2027-01-01.
    if (++n.minute < 60)
        return n;
    n.minute = 0;
    if (++n.hour < 24)
        return n;
    n.hour = 0;
    const LocalDate next = addDays(t.date(), 1);
    n.year = next.year;
    n.month = next.month;
    n.day = next.day;
    return n;
}

std::string isoDateText(const LocalDate& d)
{
    if (d.isNull())
        return {};
    return digits(d.year, 4) + "-" + digits(d.month, 2) + "-" + digits(d.day, 2);
}

std::optional<LocalDate> parseIsoDate(std::string_view text)
{
    // Positions 4 and 7 must be dashes and every other position a digit, so signs and blanks are
    // refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int v = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const auto y = number(0, 4);
    const auto m = number(5, 2);
    const auto d = number(8, 2);
    if (!y || !m || !d)
        return std::nullopt;
    // Digits alone allow 2026-02-30 or month 13; isValidDate rejects those.
    const LocalDate date{*y, *m, *d};
    if (!isValidDate(date))
        return std::nullopt;
    return date;
}

std::string isoMinuteText(const LocalDateTime& t)
{
    return isoDateText(t.date()) + " " + digits(t.hour, 2) + ":" + digits(t.minute, 2);
}

std::optional<LocalDateTime> parseIsoMinute(std::string_view text)
{
    if (text.size() != 16 || text[10] != ' ' || text[13] != ':')
        return std::nullopt;
    const auto date = parseIsoDate(text.substr(0, 10));
    // Returns -1 for a non-digit, so the range checks below reject it along with values such as 24
    // or 60.
    const auto twoDigits = [&](std::size_t from) -> int {
        const char a = text[from];
        const char b = text[from + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9')
            return -1;
        return (a - '0') * 10 + (b - '0');
    };
    const int hour = twoDigits(11);
    const int minute = twoDigits(14);
    if (!date || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return LocalDateTime{date->year, date->month, date->day, hour, minute, 0};
}

}  // namespace stampel
