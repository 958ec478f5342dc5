/*
 * Turns a session's typed hour, minute and AM/PM texts into a 24-hour time and compares it with
 * the local clock, but only after the frequency rule accepts the date. Every text is read as its
 * leading number and written with at least two digits, so "7" and "07" compare equal. The new-name
 * helper always uses YYMMDD.
 */
#include "session/schedule.h"

#include <cstddef>

#include "session/sessionrule.h"

namespace stampel {

namespace {

// The leading whole number of a text, saturating rather than overflowing.
long long leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // Once the value reaches 1e9, further digits are still passed over but no longer added, so
        // the result stays below about 1e10.
        if (value < 1'000'000'000LL)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    return value;
}

std::string twoDigits(long long value)
{
    std::string s = std::to_string(value);
    // Only one digit is padded: 7 gives "07", and 123 stays "123".
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string TwoDigitText(std::string_view text)
{
    return twoDigits(leadingNumber(text));
}

bool IsRenameDue(std::string_view hourText, std::string_view minuteText, std::string_view amPmText,
                 std::string_view frequencyText, const LocalDateTime& now, const LocaleFormats& locale)
{
    const long long hour = leadingNumber(hourText);
    std::string h = twoDigits(hour);
    const std::string m = TwoDigitText(minuteText);

    // "12 AM" becomes "00" and other AM hours stay as they are; any other text adds 12 except to
    // 12, so 3 gives "15".
    if (amPmText == "AM") {
        if (hour == 12)
            h = "00";
    } else if (hour != 12) {
        h = twoDigits(hour + 12);
    }

    // The date is tested first, so a day the frequency excludes is never due, whatever the time.
    if (!frequencyMatches(frequencyText, now.date(), locale))
        return false;
    // A setting of 7:05 PM gives "19" and "05", which are due only at 19:05.
    if (h != twoDigits(now.hour))
        return false;
    return m == twoDigits(now.minute);
}

std::string BuildNewFileName(std::string_view inputPath, std::string_view preamble,
                             std::string_view extension, const LocalDate& date, std::string_view separators)
{
    // The session's own date format is not used here, and neither is a counter.
    return buildDatedName(inputPath, preamble, extension, date, DateFormat::YYMMDD, 1, separators);
}

}  // namespace stampel
