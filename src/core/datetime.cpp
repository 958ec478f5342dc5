/*
 * Formats a LocalDateTime with a pattern whose letters take their names and texts from
 * LocaleFormats, and derives the weekday. formatDateTime walks the pattern once and handles each
 * run of one repeated letter: it emits a date or time field, quoted literal text, or the run
 * unchanged. Runs of h use a 12-hour clock only when the pattern also holds an unquoted a or A.
 * formatTimestamp joins the locale's short date and long time.
 */
#include "core/datetime.h"

#include <cstddef>

namespace stampel {

int dayOfWeek(const LocalDate& d)
{
    // Sakamoto's method: 0 = Sunday.
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int y = d.year;
    // January and February count as months of the previous year. Worked example: 2003-05-09 gives
    // 2003 + 500 - 20 + 5 + 0 + 9 = 2497, and 2497 % 7 = 5, a Friday.
    if (d.month < 3)
        y -= 1;
    const int m = (d.month >= 1 && d.month <= 12) ? d.month : 1;
    const int w = (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d.day) % 7;
    // C++ % keeps the sign of the dividend, so a negative remainder is moved back into 0 to 6.
    return w < 0 ? w + 7 : w;
}

namespace {

std::string number(int value, int minDigits)
{
    // Pads the magnitude first and then adds the sign, so -5 with two digits gives -05.
    std::string s = std::to_string(value < 0 ? -value : value);
    while (static_cast<int>(s.size()) < minDigits)
        s.insert(s.begin(), '0');
    if (value < 0)
        s.insert(s.begin(), '-');
    return s;
}

// The length of the run of the letter at i, at least 1. In "dddd" it is 4, which picks the full
// day name.
std::size_t runLength(const std::string& p, std::size_t i)
{
    std::size_t n = 1;
    while (i + n < p.size() && p[i + n] == p[i])
        ++n;
    return n;
}

bool patternHasAmPm(const std::string& p)
{
    // Letters inside quotes are literal text and do not turn on the 12-hour clock.
    bool quoted = false;
    for (char c : p) {
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && (c == 'a' || c == 'A'))
            return true;
    }
    return false;
}

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::string formatDateTime(const LocalDateTime& t, const std::string& p, const LocaleFormats& locale)
{
    const bool twelveHour = patternHasAmPm(p);
    // An out-of-range month shows January's names instead of indexing past the arrays.
    const int monthIndex = (t.month >= 1 && t.month <= 12) ? t.month - 1 : 0;
    std::string out;
    std::size_t i = 0;
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\'') {
            // Quoted text; two quotes in a row stand for one quote.
            std::size_t j = i + 1;
            if (j < p.size() && p[j] == '\'') {
                out += '\'';
                i = j + 1;
                continue;
            }
            while (j < p.size()) {
                if (p[j] == '\'') {
                    if (j + 1 < p.size() && p[j + 1] == '\'') {
                        out += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += p[j++];
            }
            // Steps over the closing quote. An unterminated quote copies the rest of the pattern
            // and leaves i past the end, which ends the loop.
            i = j + 1;
            continue;
        }
        const std::size_t n = runLength(p, i);
        switch (c) {
        case 'd':
            if (n >= 4)
                out += locale.dayNames[dayOfWeek(t.date())];
            else if (n == 3)
                out += locale.shortDayNames[dayOfWeek(t.date())];
            else
                out += number(t.day, static_cast<int>(n));
            break;
        case 'M':
            if (n >= 4)
                out += locale.monthNames[monthIndex];
            else if (n == 3)
                out += locale.shortMonthNames[monthIndex];
            else
                out += number(t.month, static_cast<int>(n));
            break;
        case 'y':
            // Four or more y give the year padded to four digits, two or three y give its last two
            // digits, and a lone y stays literal.
            if (n >= 4)
                out += number(t.year, 4);
            else if (n >= 2)
                out += number(t.year % 100, 2);
            else
                out += c;
            break;
        case 'h':
        case 'H': {
            int h = t.hour;
            if (c == 'h' && twelveHour) {
                // Only lowercase h follows the 12-hour clock: hours 0 and 12 both show as 12, and
                // 17 shows as 5. H always keeps 0 to 23.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += number(h, n >= 2 ? 2 : 1);
            break;
        }
        case 'm':
            out += number(t.minute, n >= 2 ? 2 : 1);
            break;
        case 's':
            out += number(t.second, n >= 2 ? 2 : 1);
            break;
        case 'z':
            // LocalDateTime holds no milliseconds, so the fraction is always zeros.
            out += n >= 3 ? "000" : "0";
            break;
        case 'A':
        case 'a': {
            // "AP"/"ap" and "A"/"a" alike; case follows the letter.
            std::size_t used = 1;
            if (i + 1 < p.size() && (p[i + 1] == 'P' || p[i + 1] == 'p'))
                used = 2;
            const std::string& text = t.hour < 12 ? locale.amText : locale.pmText;
            out += (c == 'a') ? lower(text) : text;
            i += used;
            // Skips the i += n below, because runLength counted only the repeated letter while
            // "AP" consumes two different letters.
            continue;
        }
        case 't':
            // Time-zone names have no place in a history timestamp.
            break;
        default:
            // Any other character, such as a colon or a slash, is copied as many times as it
            // repeats.
            out.append(n, c);
            break;
        }
        i += n;
    }
    return out;
}

std::string formatTimestamp(const LocalDateTime& t, const LocaleFormats& locale)
{
    std::string date = formatDateTime(t, locale.shortDate, locale);
    // Only exact midnight drops the time; 00:00:01 still shows it.
    if (t.hour == 0 && t.minute == 0 && t.second == 0)
        return date;
    std::string time = formatDateTime(t, locale.longTime, locale);
    // A pattern that ended in a dropped time-zone letter leaves a trailing blank.
    while (!time.empty() && time.back() == ' ')
        time.pop_back();
    return date + " " + time;
}

std::string weekdayName(const LocalDate& d, const LocaleFormats& locale)
{
    return locale.dayNames[dayOfWeek(d)];
}

}  // namespace stampel
