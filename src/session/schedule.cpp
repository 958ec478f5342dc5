#include "session/schedule.h"

#include <cstddef>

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
        if (value < 1'000'000'000LL)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    return value;
}

std::string twoDigits(long long value)
{
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string TwoDigitText(std::string_view text)
{
    return twoDigits(leadingNumber(text));
}

bool IsRenameDue(std::string_view hourText, std::string_view minuteText, std::string_view amPmText,
                 std::string_view frequencyText, const LocalDateTime& now,
                 const LocaleFormats& locale)
{
    const long long hour = leadingNumber(hourText);
    std::string h = twoDigits(hour);
    const std::string m = TwoDigitText(minuteText);

    if (amPmText == "AM") {
        if (hour == 12)
            h = "00";
    } else if (hour != 12) {
        h = twoDigits(hour + 12);
    }

    if (frequencyText != "Daily" && frequencyText != weekdayName(now.date(), locale))
        return false;
    if (h != twoDigits(now.hour))
        return false;
    return m == twoDigits(now.minute);
}

std::string BuildNewFileName(std::string_view inputPath, std::string_view preamble,
                             std::string_view extension, const LocalDate& date,
                             std::string_view separators)
{
    const std::size_t k = inputPath.find_last_of(separators);
    std::string out;
    if (k != std::string_view::npos)
        out.assign(inputPath.substr(0, k + 1));
    out += preamble;
    out += twoDigits(((date.year % 100) + 100) % 100);
    out += twoDigits(date.month);
    out += twoDigits(date.day);
    out += '.';
    out += extension.empty() ? std::string_view("txt") : extension;
    return out;
}

}  // namespace stampel
