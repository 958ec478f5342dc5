#pragma once
// The plain rules on a session's values: which days a frequency names, the
// set time read strictly, and the new name in the session's date format, with
// a counter when the name is taken.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/datetime.h"
#include "core/paths.h"

namespace stampel {

// The frequency list, by position (the Frequency key): "Daily", the weekdays
// from "Sunday", then "Weekdays" (Monday to Friday) and "Weekends".
inline constexpr std::array<std::string_view, 10> kFrequencyTexts = {
    "Daily",    "Sunday", "Monday",   "Tuesday",  "Wednesday",
    "Thursday", "Friday", "Saturday", "Weekdays", "Weekends"};

// Whether a session with this frequency text renames on `date`. "Daily",
// "Weekdays", "Weekends" and the list's weekday names ("Monday") match by the
// day itself, whatever language the windows show the list in or the system
// writes weekday names in; so does the day's name as the user's language
// writes it ("dddd": "Montag" in German). Any other text never matches.
bool frequencyMatches(std::string_view frequencyText, const LocalDate& date, const LocaleFormats& locale);

// The date in the new name, by position (the DateFormat key).
enum class DateFormat : int { YYMMDD = 0, YYYYMMDD = 1, YYYY_MM_DD = 2 };
inline constexpr std::array<std::string_view, 3> kDateFormatTexts = {"YYMMDD", "YYYYMMDD", "YYYY-MM-DD"};

// What a rename does when the day's new name is taken (the OnCollision key).
enum class OnCollision : int { Fail = 0, AddCounter = 1 };

// "030514", "20030514" or "2003-05-14".
std::string dateText(const LocalDate& date, DateFormat format);

// An hour typed or chosen: a whole number 1 to 12 ("7", "07"), blanks around it
// allowed. "7pm", "19", "" and the placeholder "Hour" are none.
std::optional<int> parseHourText(std::string_view text);
// A minute: a whole number 0 to 59 ("5", "05"), blanks around it allowed.
std::optional<int> parseMinuteText(std::string_view text);

// The set time of day on the 24-hour clock, or why there is none.
struct SetTime {
    enum Problem { Ok, NotSet, NotValid };
    Problem problem = NotSet;
    int hour = 0;  // 0..23
    int minute = 0;  // 0..59
};
// The hour is 12-hour-clock: "AM" (exactly) makes 12 the hour 0; any other
// AM/PM text counts as PM. NotSet: the hour or minute is empty or still its
// placeholder ("Hour", "Min"); NotValid: some other text that is no hour or minute.
SetTime parseSetTime(std::string_view hourText, std::string_view minuteText, std::string_view amPmText);

// The new path: the directory part of the input path (up to and including its
// last separator), the preamble, the date, then "-2", "-3", ... for a counter
// of 2 or more (nothing for 0 or 1), ".", and the extension ("txt" when empty).
std::string buildDatedName(std::string_view inputPath, std::string_view preamble, std::string_view extension,
                           const LocalDate& date, DateFormat format, int counter = 1,
                           std::string_view separators = kPathSeparators);

}  // namespace stampel
