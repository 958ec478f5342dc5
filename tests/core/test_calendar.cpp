// Counting with dates: what the schedule's day-by-day rules stand on.

#include <gtest/gtest.h>

#include "core/calendar.h"

using namespace stampel;

// Each case steps from a date by a count of days, covering leap years (2024 and 2000 leap, 2023
// and 2100 not), the turn of the year both ways, and a long step back: 366 days before 2026-03-01
// is one day before 2025-03-01.
TEST(Calendar, addDaysAcrossMonthsYearsAndLeapDays)
{
    struct Case {
        LocalDate from;
        int days;
        LocalDate to;
    };
    const Case cases[] = {
        {{2024, 2, 28}, 1, {2024, 2, 29}}, {{2023, 2, 28}, 1, {2023, 3, 1}},
        {{2100, 2, 28}, 1, {2100, 3, 1}},  {{2000, 2, 28}, 1, {2000, 2, 29}},
        {{2026, 12, 31}, 1, {2027, 1, 1}}, {{2027, 1, 1}, -1, {2026, 12, 31}},
        {{2026, 3, 4}, 7, {2026, 3, 11}},  {{2026, 3, 1}, -366, {2025, 2, 28}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addDays(c.from, c.days), c.to) << isoDateText(c.from) << " + " << c.days;
        // No case steps by zero days, so compareDates must give -1 for every forward step and 1
        // for every backward one.
        EXPECT_EQ(compareDates(c.from, c.to), c.days > 0 ? -1 : 1);
    }
    EXPECT_LT(compareDates({}, {1, 1, 1}), 0);  // no date lies before every date
}

TEST(Calendar, nextMinuteRollsOverTheDayAndYear)
{
    EXPECT_EQ(nextMinute({2026, 3, 4, 9, 0, 30}), (LocalDateTime{2026, 3, 4, 9, 1, 0}));
    EXPECT_EQ(nextMinute({2026, 3, 4, 9, 59, 0}), (LocalDateTime{2026, 3, 4, 10, 0, 0}));
    EXPECT_EQ(nextMinute({2026, 12, 31, 23, 59, 59}), (LocalDateTime{2027, 1, 1, 0, 0, 0}));
}

TEST(Calendar, isoDateTextAndBack)
{
    EXPECT_EQ(isoDateText({2026, 3, 4}), "2026-03-04");
    EXPECT_EQ(isoDateText({}), "");
    EXPECT_EQ(parseIsoDate("2024-02-29"), (LocalDate{2024, 2, 29}));
    // Rejects impossible days, month and year zero, an unpadded month, another separator, trailing
    // text, a sign and empty input.
    for (const char* bad : {"2023-02-29", "2026-04-31", "2026-00-10", "0000-01-01", "2026-3-04", "2026/03/04",
                            "2026-03-04 ", "+026-03-04", ""})
        EXPECT_EQ(parseIsoDate(bad), std::nullopt) << bad;
}
