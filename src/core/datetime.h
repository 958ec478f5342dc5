#pragma once
// Local dates and times as the program uses them, the clock seam, and the
// timestamp text that begins every history entry.

#include <array>
#include <string>

namespace stampel {

struct LocalDate {
    int year = 0;  // e.g. 2003
    int month = 0;  // 1..12
    int day = 0;  // 1..31

    bool isNull() const { return year == 0; }
    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;  // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    LocalDate date() const { return {year, month, day}; }
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// 0 = Sunday ... 6 = Saturday, for any date of the Gregorian calendar.
int dayOfWeek(const LocalDate& d);

// The user's date and time conventions. The patterns use the familiar letters:
// d dd ddd dddd, M MM MMM MMMM, yy yyyy, h hh H HH, m mm, s ss, AP ap A a,
// and text in single quotes taken literally.
struct LocaleFormats {
    std::string shortDate = "M/d/yyyy";
    std::string longTime = "h:mm:ss AP";
    std::string amText = "AM";
    std::string pmText = "PM";
    // Indexed by dayOfWeek(): Sunday first.
    std::array<std::string, 7> dayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> shortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 12> monthNames{"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
};

// Formats with one of the patterns above.
std::string formatDateTime(const LocalDateTime& t, const std::string& pattern, const LocaleFormats& locale);

// The timestamp of a history entry: short date, a blank, long time; the date
// alone at exactly midnight ("5/9/2003 5:27:00 PM", "5/10/2003").
std::string formatTimestamp(const LocalDateTime& t, const LocaleFormats& locale);

// The full weekday name as the user's language writes it ("dddd").
std::string weekdayName(const LocalDate& d, const LocaleFormats& locale);

// Where the program reads the time. Tests put a clock of their own in its place.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

// A clock that stands still until it is told to move.
class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalDateTime t = {}) : t_(t) {}
    LocalDateTime now() const override { return t_; }
    void set(const LocalDateTime& t) { t_ = t; }

private:
    LocalDateTime t_;
};

}  // namespace stampel
