#pragma once
// The schedule test and the new-name rule of a session: plain functions of
// texts and the local date and time.

#include <string>
#include <string_view>

#include "core/datetime.h"
#include "core/paths.h"

namespace stampel {

// The leading whole number of a text (leading blanks skipped, 0 when the text
// does not begin with a digit) written with at least two digits: "7" -> "07".
std::string TwoDigitText(std::string_view text);

// Whether a session set to hourText:minuteText amPmText with the given frequency
// renames at `now`. `locale` gives the weekday names the user's language writes.
// Texts are compared exactly: "am" is not "AM", and so counts as PM.
bool IsRenameDue(std::string_view hourText, std::string_view minuteText, std::string_view amPmText,
                 std::string_view frequencyText, const LocalDateTime& now, const LocaleFormats& locale);

// The directory part of `inputPath` (up to and including its last separator),
// then preamble, YYMMDD, ".", and the extension ("txt" when empty).
std::string BuildNewFileName(std::string_view inputPath, std::string_view preamble,
                             std::string_view extension, const LocalDate& date,
                             std::string_view separators = kPathSeparators);

}  // namespace stampel
