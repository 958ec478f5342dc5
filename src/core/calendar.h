#pragma once
// Counting with calendar dates: days after a date, comparing dates, and the
// YYYY-MM-DD text under which a date is stored.

#include <optional>
#include <string>
#include <string_view>

#include "core/datetime.h"

namespace stampel {

// Whether the date exists in the Gregorian calendar (years 1 to 9999).
bool isValidDate(const LocalDate& d);

// The date `days` days after d (before it for a negative count).
LocalDate addDays(const LocalDate& d, int days);

// Negative, zero or positive as a lies before, on or after b. A null date
// (no date at all) lies before every date.
int compareDates(const LocalDate& a, const LocalDate& b);

// Orders date and time of day together; the same rule for a null date.
int compareDateTimes(const LocalDateTime& a, const LocalDateTime& b);

// The minute after t's minute, seconds zero (across midnight, month and year ends).
LocalDateTime nextMinute(const LocalDateTime& t);

// "2026-12-16". A null date gives an empty text.
std::string isoDateText(const LocalDate& d);

// Reads exactly "YYYY-MM-DD" of a date that exists; anything else is no date.
std::optional<LocalDate> parseIsoDate(std::string_view text);

// "2026-12-16 07:05": a date and the time to the minute (the seconds dropped).
std::string isoMinuteText(const LocalDateTime& t);

// Reads exactly "YYYY-MM-DD HH:MM" of a date that exists and a time of
// 00:00 to 23:59 (seconds zero); anything else is none.
std::optional<LocalDateTime> parseIsoMinute(std::string_view text);

}  // namespace stampel
