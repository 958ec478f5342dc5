// When an active session renames: the decision at each tick, as a table.

#include <gtest/gtest.h>

#include <optional>

#include "core/systemclock.h"
#include "session/duedecision.h"
#include "session/sessiontick.h"

using namespace stampel;

namespace {

// A default-constructed LocaleFormats, passed unchanged to every decideRename call in the table.
const LocaleFormats kEnglish;

// 2026-03-04 is a Wednesday; 2026-03-07 a Saturday.
LocalDateTime at(int day, int hour, int minute, int second = 0)
{
    // Every row falls in March 2026, so only the day and the time of day vary; seconds default to
    // zero.
    return {2026, 3, day, hour, minute, second};
}

// Builds a rule from the texts a user would type in the session fields, with a fixed input path.
SessionRule rule(const char* hour, const char* minute, const char* amPm, const char* frequency, bool catchUp)
{
    SessionRule r;
    r.inputPath = "/data/in.log";
    r.hourText = hour;
    r.minuteText = minute;
    r.amPmText = amPm;
    r.frequencyText = frequency;
    r.catchUp = catchUp;
    return r;
}

struct Case {
    const char* name;
    SessionRule rule;
    std::optional<LocalDateTime> previous;  // the tick before; none just after activation
    // Whether the clocks ran alike between previous and now, the verdict that ranContinuously
    // gives in the test below.
    bool continuous;
    LocalDateTime now;
    // The date of the last rename; rows that use none have had no rename yet.
    LocalDate lastRename;
    DueKind kind;
    LocalDate date;  // the rename's date, when due
};

const SessionRule daily1005 = rule("10", "05", "AM", "Daily", false);
const SessionRule daily1005CatchUp = rule("10", "05", "AM", "Daily", true);
const LocalDate none{};
const LocalDate wed{2026, 3, 4};
const LocalDate thu{2026, 3, 5};

// From the rows: a continuous run renames OnTime when the due minute falls between previous and
// now, even if the tick is late or crosses midnight, and the date stays that of the due minute.
// After a break, only a tick inside the due minute is OnTime. A passed minute gives CatchUp only
// when catchUp is set, only for today, and only if nothing was renamed today or later. Unparsable
// times, a missing frequency and non-matching weekdays never come due.
const Case kCases[] = {
    {"onTime", daily1005, at(4, 10, 4), true, at(4, 10, 5), none, DueKind::OnTime, wed},
    {"onTimeLastRenameYesterday",
     daily1005,
     at(4, 10, 4),
     true,
     at(4, 10, 5),
     {2026, 3, 3},
     DueKind::OnTime,
     wed},
    {"secondTickInTheSameMinute", daily1005, at(4, 10, 5), true, at(4, 10, 5, 59), wed, DueKind::None, {}},
    {"nextMinute", daily1005, at(4, 10, 5), true, at(4, 10, 6), none, DueKind::None, {}},
    {"lateTickStillRenames", daily1005, at(4, 10, 4, 1), true, at(4, 10, 6, 30), none, DueKind::OnTime, wed},
    {"lateTickOverMidnightKeepsItsDay", rule("11", "59", "PM", "Daily", false), at(4, 23, 58, 30), true,
     at(5, 0, 0, 40), none, DueKind::OnTime, wed},
    {"dueMinuteAfterAWakeUp", daily1005, at(4, 8, 0), false, at(4, 10, 5, 20), none, DueKind::OnTime, wed},
    {"clockJumpedOverTheMinute", daily1005, at(4, 10, 4), false, at(4, 11, 4), none, DueKind::None, {}},
    {"clockJumpedOverTheMinuteCatchUp", daily1005CatchUp, at(4, 10, 4), false, at(4, 11, 4), none,
     DueKind::CatchUp, wed},
    {"sleptAcrossTheMinute", daily1005, at(4, 9, 0), false, at(4, 13, 0), none, DueKind::None, {}},
    {"sleptAcrossTheMinuteCatchUp", daily1005CatchUp, at(4, 9, 0), false, at(4, 13, 0), none,
     DueKind::CatchUp, wed},
    {"sleptIntoTheNextDayCatchesUpOnlyToday",
     daily1005CatchUp,
     at(4, 9, 0),
     false,
     at(5, 9, 0),
     none,
     DueKind::None,
     {}},
    {"startedAfterTheMinute", daily1005, std::nullopt, false, at(4, 12, 0), none, DueKind::None, {}},
    {"startedAfterTheMinuteCatchUp", daily1005CatchUp, std::nullopt, false, at(4, 12, 0), none,
     DueKind::CatchUp, wed},
    {"activatedInsideTheDueMinute",
     daily1005,
     std::nullopt,
     false,
     at(4, 10, 5, 30),
     none,
     DueKind::None,
     {}},
    {"startedBeforeTheMinuteCatchUp",
     daily1005CatchUp,
     std::nullopt,
     false,
     at(4, 10, 4, 55),
     none,
     DueKind::None,
     {}},
    {"catchUpAfterTodaysAttempt",
     daily1005CatchUp,
     std::nullopt,
     false,
     at(4, 15, 0),
     wed,
     DueKind::None,
     {}},
    // Summer time starts at 02:00: the wall clock goes from 01:59 to 03:00 in one minute.
    {"springForwardGap", rule("2", "30", "AM", "Daily", false), at(4, 1, 59), true, at(4, 3, 0), none,
     DueKind::OnTime, wed},
    // Summer time ends at 03:00: 01:30 comes a second time an hour later.
    {"fallBackFirstPass", rule("1", "30", "AM", "Daily", false), at(4, 1, 29), true, at(4, 1, 30), none,
     DueKind::OnTime, wed},
    {"fallBackSecondPass",
     rule("1", "30", "AM", "Daily", true),
     at(4, 1, 59),
     true,
     at(4, 1, 30),
     wed,
     DueKind::None,
     {}},
    {"clockSetBackBeforeLastRename",
     daily1005CatchUp,
     at(4, 10, 4),
     true,
     at(4, 10, 5),
     thu,
     DueKind::None,
     {}},
    {"clockSetBackSameDay", daily1005CatchUp, at(4, 10, 4), true, at(4, 10, 5), wed, DueKind::None, {}},
    {"dateHasPassedLastRename", daily1005, at(5, 10, 4), true, at(5, 10, 5), wed, DueKind::OnTime, thu},
    {"otherWeekday",
     rule("10", "05", "AM", "Monday", true),
     at(4, 10, 4),
     true,
     at(4, 10, 5),
     none,
     DueKind::None,
     {}},
    {"sameWeekday", rule("10", "05", "AM", "Wednesday", false), at(4, 10, 4), true, at(4, 10, 5), none,
     DueKind::OnTime, wed},
    {"weekdaysOnSaturday",
     rule("10", "05", "AM", "Weekdays", true),
     at(7, 10, 4),
     true,
     at(7, 10, 5),
     none,
     DueKind::None,
     {}},
    {"weekendsOnSaturday",
     rule("10", "05", "AM", "Weekends", false),
     at(7, 10, 4),
     true,
     at(7, 10, 5),
     none,
     DueKind::OnTime,
     {2026, 3, 7}},
    {"weekdaysOnWednesday", rule("10", "05", "AM", "Weekdays", false), at(4, 10, 4), true, at(4, 10, 5), none,
     DueKind::OnTime, wed},
    {"noFrequency",
     rule("10", "05", "AM", "", true),
     at(4, 10, 4),
     true,
     at(4, 10, 5),
     none,
     DueKind::None,
     {}},
    {"twelveAmIsMidnight", rule("12", "00", "AM", "Daily", false), at(3, 23, 59), true, at(4, 0, 0), none,
     DueKind::OnTime, wed},
    {"twelvePmIsNoon", rule("12", "00", "PM", "Daily", false), at(4, 11, 59), true, at(4, 12, 0), none,
     DueKind::OnTime, wed},
    {"hourWithPmTypedIn",
     rule("7pm", "05", "PM", "Daily", true),
     at(4, 19, 4),
     true,
     at(4, 19, 5),
     none,
     DueKind::None,
     {}},
    {"timeNotSet",
     rule("Hour", "Min", "AM", "Daily", true),
     at(4, 0, 4),
     true,
     at(4, 12, 5),
     none,
     DueKind::None,
     {}},
};

// A failing row is named by its name rather than its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class DecideRename : public ::testing::TestWithParam<Case> {};

}  // namespace

// The expected date is compared only when a rename is due, because rows with DueKind::None leave
// it empty.
TEST_P(DecideRename, table)
{
    const Case& c = GetParam();
    const RenameDue due = decideRename(c.rule, c.previous, c.continuous, c.now, c.lastRename, kEnglish);
    EXPECT_EQ(due.kind, c.kind);
    if (c.kind != DueKind::None) {
        EXPECT_EQ(due.date, c.date);
    }
}

// Each instance is named after its row, so a failure reads as, for example,
// DecideRename/table/Cases/springForwardGap.
INSTANTIATE_TEST_SUITE_P(Cases, DecideRename, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RanContinuously, onlyWhenBothClocksMovedAlikeForAboutAMinute)
{
    struct Gap {
        std::int64_t monotonicMs;
        std::int64_t systemMs;
        bool continuous;
    };
    // From the rows: both clocks must advance by about the same amount, within 1.5 s of drift, and
    // by more than zero but less than ten minutes. An hour's jump in either direction, or a sleep,
    // breaks continuity.
    const Gap gaps[] = {
        {60'000, 60'000, true},  // a tick on time
        {61'500, 60'000, true},  // a little drift
        {150'000, 150'000, true},  // a late tick
        {60'000, 3'660'000, false},  // the clock set an hour on
        {60'000, -3'540'000, false},  // the clock set an hour back
        {5'000, 10'800'000, false},  // three hours asleep
        {600'000, 600'000, false},  // no tick for ten minutes
        {-1'000, -1'000, false},
    };
    for (const Gap& g : gaps) {
        // Only the difference between the two stamps matters here: the second field is system time
        // and the third is monotonic time, as the construction of after shows.
        const TickStamp before{{}, 1'000'000'000'000, 5'000'000};
        const TickStamp after{{}, before.systemMs + g.systemMs, before.monotonicMs + g.monotonicMs};
        EXPECT_EQ(ranContinuously(before, after), g.continuous)
            << "monotonic " << g.monotonicMs << " system " << g.systemMs;
    }
}

TEST(TickPacer, ticksAtEachNewMinuteAndAtOnceAfterABreakInTime)
{
    // system and monotonic milliseconds, beside the wall time they stand for
    const auto look = [](int minute, int second, std::int64_t systemMs, std::int64_t monotonicMs) {
        // Builds a stamp at 2026-03-04 10:mm:ss with the given system and monotonic milliseconds.
        return TickStamp{{2026, 3, 4, 10, minute, second}, systemMs, monotonicMs};
    };
    TickPacer pacer(look(4, 55, 0, 0));
    EXPECT_TRUE(pacer.isTick(look(4, 55, 0, 0)));  // the start
    EXPECT_FALSE(pacer.isTick(look(4, 59, 4'980, 4'980)));  // same minute
    EXPECT_TRUE(pacer.isTick(look(5, 0, 5'020, 5'020)));  // a new minute
    EXPECT_FALSE(pacer.isTick(look(5, 5, 10'020, 10'020)));
    // Still within minute 10:05, but system time moved 35 s while monotonic time moved under 2 s;
    // the disagreement alone forces a tick.
    EXPECT_TRUE(pacer.isTick(look(5, 40, 45'020, 12'000)));  // woke up: the clocks disagree
    EXPECT_FALSE(pacer.isTick(look(5, 45, 50'020, 17'000)));

    // The expected value is 2,000 ms from 10:04:58 to the minute, less the 500 ms of the stamp,
    // plus 20 ms, so the next look lands just past 10:05:00.
    EXPECT_EQ(TickPacer::msToNextLook(look(4, 58, 500, 0)), 1'520);
    // At 10:04:10 the minute is 50 s away, so the wait is held to the 5-second look period.
    EXPECT_EQ(TickPacer::msToNextLook(look(4, 10, 0, 0)), 5'000);
}
