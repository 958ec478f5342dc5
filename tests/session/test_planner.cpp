// The planner: whether a rename is due at a tick, what comes next and what
// would fail it, what Activate and Rename Now refuse, and when ticks come.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "core/calendar.h"
#include "core/systemclock.h"
#include "fakefilesystem.h"
#include "session/nextruntext.h"
#include "session/planner.h"
#include "session/sessiontick.h"

using namespace stampel;

namespace {

const LocaleFormats kEnglish;

// Positions of the frequency list.
constexpr int Daily = 0, Monday = 2, Wednesday = 4, Weekdays = 8, Weekends = 9, NoFrequency = -1;

SessionModel session(const char* hour, const char* minute, const char* amPm, int frequency, bool catchUp,
                     LocalDate lastRename = {})
{
    SessionValues v;
    v.inputFile = "/data/report.log";
    v.preamble = "RPT";
    v.extension = "log";
    v.hourText = hour;
    v.minuteText = minute;
    v.amPmText = amPm;
    v.frequency = frequency;
    v.catchUp = catchUp;
    SessionModel m(v);
    m.lastRename = lastRename;
    m.active = true;
    return m;
}

// 2026-03-04 is a Wednesday; 2026-03-07 a Saturday.
LocalDateTime at(int day, int hour, int minute, int second = 0)
{
    return {2026, 3, day, hour, minute, second};
}

std::string text(const std::optional<LocalDateTime>& t)
{
    if (!t)
        return "";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t->hour, t->minute);
    return isoDateText(t->date()) + " " + buf;
}

// -- The due rule ------------------------------------------------------------

struct DueCase {
    const char* name;
    SessionModel session;
    std::optional<LocalDateTime> previous;  // the tick before; none just after activation
    bool continuous;
    LocalDateTime now;
    DueKind kind;
    LocalDate date;  // the rename's date, when due
};

const LocalDate none{};
const LocalDate wed{2026, 3, 4};
const LocalDate thu{2026, 3, 5};
const SessionModel daily1005 = session("10", "05", "AM", Daily, false);
const SessionModel daily1005CatchUp = session("10", "05", "AM", Daily, true);

// clang-format off
const DueCase kDueCases[] = {
    {"onTime", daily1005, at(4, 10, 4), true, at(4, 10, 5), DueKind::OnTime, wed},
    {"onTimeLastRenameYesterday", session("10", "05", "AM", Daily, false, {2026, 3, 3}), at(4, 10, 4), true, at(4, 10, 5), DueKind::OnTime, wed},
    {"secondTickInTheSameMinute", session("10", "05", "AM", Daily, false, wed), at(4, 10, 5), true, at(4, 10, 5, 59), DueKind::None, {}},
    {"nextMinute", daily1005, at(4, 10, 5), true, at(4, 10, 6), DueKind::None, {}},
    {"lateTickStillRenames", daily1005, at(4, 10, 4, 1), true, at(4, 10, 6, 30), DueKind::OnTime, wed},
    {"lateTickOverMidnightKeepsItsDay", session("11", "59", "PM", Daily, false), at(4, 23, 58, 30), true, at(5, 0, 0, 40), DueKind::OnTime, wed},
    {"dueMinuteAfterAWakeUp", daily1005, at(4, 8, 0), false, at(4, 10, 5, 20), DueKind::OnTime, wed},
    {"clockJumpedOverTheMinute", daily1005, at(4, 10, 4), false, at(4, 11, 4), DueKind::None, {}},
    {"clockJumpedOverTheMinuteCatchUp", daily1005CatchUp, at(4, 10, 4), false, at(4, 11, 4), DueKind::CatchUp, wed},
    {"sleptIntoTheNextDayCatchesUpOnlyToday", daily1005CatchUp, at(4, 9, 0), false, at(5, 9, 0), DueKind::None, {}},
    {"startedAfterTheMinute", daily1005, std::nullopt, false, at(4, 12, 0), DueKind::None, {}},
    {"startedAfterTheMinuteCatchUp", daily1005CatchUp, std::nullopt, false, at(4, 12, 0), DueKind::CatchUp, wed},
    {"activatedInsideTheDueMinute", daily1005, std::nullopt, false, at(4, 10, 5, 30), DueKind::None, {}},
    {"startedBeforeTheMinuteCatchUp", daily1005CatchUp, std::nullopt, false, at(4, 10, 4, 55), DueKind::None, {}},
    {"catchUpAfterTodaysAttempt", session("10", "05", "AM", Daily, true, wed), std::nullopt, false, at(4, 15, 0), DueKind::None, {}},
    // Summer time starts at 02:00: the wall clock goes from 01:59 to 03:00 in one minute.
    {"springForwardGap", session("2", "30", "AM", Daily, false), at(4, 1, 59), true, at(4, 3, 0), DueKind::OnTime, wed},
    // Summer time ends at 03:00: 01:30 comes a second time an hour later.
    {"fallBackFirstPass", session("1", "30", "AM", Daily, false), at(4, 1, 29), true, at(4, 1, 30), DueKind::OnTime, wed},
    {"fallBackSecondPass", session("1", "30", "AM", Daily, true, wed), at(4, 1, 59), true, at(4, 1, 30), DueKind::None, {}},
    {"clockSetBackBeforeLastRename", session("10", "05", "AM", Daily, true, thu), at(4, 10, 4), true, at(4, 10, 5), DueKind::None, {}},
    {"dateHasPassedLastRename", session("10", "05", "AM", Daily, false, wed), at(5, 10, 4), true, at(5, 10, 5), DueKind::OnTime, thu},
    {"otherWeekday", session("10", "05", "AM", Monday, true), at(4, 10, 4), true, at(4, 10, 5), DueKind::None, {}},
    {"sameWeekday", session("10", "05", "AM", Wednesday, false), at(4, 10, 4), true, at(4, 10, 5), DueKind::OnTime, wed},
    {"weekdaysOnSaturday", session("10", "05", "AM", Weekdays, true), at(7, 10, 4), true, at(7, 10, 5), DueKind::None, {}},
    {"weekendsOnSaturday", session("10", "05", "AM", Weekends, false), at(7, 10, 4), true, at(7, 10, 5), DueKind::OnTime, {2026, 3, 7}},
    {"noFrequency", session("10", "05", "AM", NoFrequency, true), at(4, 10, 4), true, at(4, 10, 5), DueKind::None, {}},
    {"twelveAmIsMidnight", session("12", "00", "AM", Daily, false), at(3, 23, 59), true, at(4, 0, 0), DueKind::OnTime, wed},
    {"twelvePmIsNoon", session("12", "00", "PM", Daily, false), at(4, 11, 59), true, at(4, 12, 0), DueKind::OnTime, wed},
    {"typedMinuteWithoutItsZero", session("10", "5", "AM", Daily, false), at(4, 10, 4), true, at(4, 10, 5), DueKind::OnTime, wed},
    {"amInSmallLettersIsPm", session("10", "05", "am", Daily, false), at(4, 22, 4), true, at(4, 22, 5), DueKind::OnTime, wed},
    // Only a time Activate would take is ever due: none of these at any minute.
    {"hourWithPmTypedIn", session("7pm", "05", "PM", Daily, true), at(4, 19, 4), true, at(4, 19, 5), DueKind::None, {}},
    {"hourPlaceholderAtMidnight", session("Hour", "00", "AM", Daily, false), at(4, 23, 59), true, at(5, 0, 0), DueKind::None, {}},
    {"emptyHourAtMidnight", session("", "00", "AM", Daily, false), at(4, 23, 59), true, at(5, 0, 0), DueKind::None, {}},
    {"threeDigitHour", session("007", "05", "AM", Daily, false), at(4, 7, 4), true, at(4, 7, 5), DueKind::None, {}},
    {"fractionOfAnHour", session("7.5", "05", "AM", Daily, false), at(4, 7, 4), true, at(4, 7, 5), DueKind::None, {}},
    {"hourPast12", session("13", "05", "AM", Daily, false), at(4, 13, 4), true, at(4, 13, 5), DueKind::None, {}},
};
// clang-format on

void PrintTo(const DueCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecideRename : public ::testing::TestWithParam<DueCase> {};

// -- The plan ----------------------------------------------------------------

struct PlanCase {
    const char* name;
    SessionModel session;
    std::set<std::string> existing;  // besides the input file, in /data
    const char* when;  // "YYYY-MM-DD HH:MM", or "" for none
    const char* newName;  // without the folder
    std::vector<Warning> warnings;
    bool catchUp = false;
};

// A Wednesday, half a minute into 09:00.
const LocalDateTime kNow{2026, 3, 4, 9, 0, 30};

SessionModel with(SessionModel m, DateFormat format, OnCollision collision = OnCollision::Fail)
{
    SessionValues v = m.values();
    v.dateFormat = format;
    v.onCollision = collision;
    m.setValues(v);
    return m;
}

SessionModel withNameParts(SessionModel m, const char* preamble, const char* extension)
{
    SessionValues v = m.values();
    v.preamble = preamble;
    v.extension = extension;
    m.setValues(v);
    return m;
}

SessionModel inactive(SessionModel m)
{
    m.active = false;
    return m;
}

SessionModel withInput(SessionModel m, const char* input)
{
    SessionValues v = m.values();
    v.inputFile = input;
    m.setValues(v);
    return m;
}

const auto Short = DateFormat::YYMMDD;

// clang-format off
const PlanCase kPlanCases[] = {
    {"laterToday", session("10", "05", "AM", Daily, false), {}, "2026-03-04 10:05", "RPT260304.log", {}},
    // Passed today with no attempt and no catch-up to come: overdue.
    {"passedToday", session("8", "00", "AM", Daily, false), {}, "2026-03-05 08:00", "RPT260305.log", {Warning::Overdue}},
    {"passedTodayInactiveIsNotOverdue", inactive(session("8", "00", "AM", Daily, false)), {}, "2026-03-05 08:00", "RPT260305.log", {}},
    {"passedTodayAttemptedIsNotOverdue", session("8", "00", "AM", Daily, false, {2026, 3, 4}), {}, "2026-03-05 08:00", "RPT260305.log", {}},
    {"notDueTodayIsNotOverdue", session("8", "00", "AM", Weekends, false), {}, "2026-03-07 08:00", "RPT260307.log", {}},
    {"overdueAndInputMissing", withInput(session("8", "00", "AM", Daily, false), "/data/gone.log"), {}, "2026-03-05 08:00", "RPT260305.log", {Warning::Overdue, Warning::InputMissing}},
    {"theCurrentMinuteIsNotAfterIt", session("9", "00", "AM", Daily, false), {}, "2026-03-05 09:00", "RPT260305.log", {}},
    {"passedTodayCatchUp", session("8", "00", "AM", Daily, true), {}, "2026-03-04 09:01", "RPT260304.log", {}, true},
    {"passedTodayCatchUpNameThere", session("8", "00", "AM", Daily, true), {"RPT260304.log"}, "2026-03-05 08:00", "RPT260305.log", {}},
    {"renamedAlreadyToday", session("10", "05", "AM", Daily, false, {2026, 3, 4}), {}, "2026-03-05 10:05", "RPT260305.log", {}},
    {"clockSetBack", session("10", "05", "AM", Daily, true, {2026, 3, 10}), {}, "2026-03-11 10:05", "RPT260311.log", {}},
    {"nextMonday", session("10", "05", "PM", Monday, false), {}, "2026-03-09 22:05", "RPT260309.log", {}},
    {"nextWeekend", session("12", "30", "PM", Weekends, false), {}, "2026-03-07 12:30", "RPT260307.log", {}},
    {"weekdaysOnFriday", session("8", "00", "AM", Weekdays, false, {2026, 3, 6}), {}, "2026-03-09 08:00", "RPT260309.log", {}},
    {"longDate", with(session("10", "05", "AM", Daily, false), DateFormat::YYYY_MM_DD), {}, "2026-03-04 10:05", "RPT2026-03-04.log", {}},
    {"nameTaken", with(session("10", "05", "AM", Daily, false), DateFormat::YYYYMMDD), {"RPT20260304.log"}, "2026-03-04 10:05", "RPT20260304.log", {Warning::NameTaken}},
    // The name the rename will write, counter and all.
    {"nameTakenWithCounter", with(session("10", "05", "AM", Daily, false), Short, OnCollision::AddCounter), {"RPT260304.log", "RPT260304-2.log"}, "2026-03-04 10:05", "RPT260304-3.log", {}},
    {"catchUpWithCounterNameThere", with(session("8", "00", "AM", Daily, true), Short, OnCollision::AddCounter), {"RPT260304.log"}, "2026-03-05 08:00", "RPT260305.log", {}},
    {"unsafeName", withNameParts(session("10", "05", "AM", Daily, false), "a/b", "txt"), {}, "2026-03-04 10:05", "", {Warning::UnsafeName}},
    {"timeNotSet", session("Hour", "Min", "AM", Daily, false), {}, "", "", {Warning::TimeNotSet}},
    {"timeNotValid", session("7pm", "00", "PM", Daily, false), {}, "", "", {Warning::TimeNotValid}},
    {"noFrequency", session("10", "05", "AM", NoFrequency, false), {}, "", "", {Warning::NeverDue}},
};
// clang-format on

void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanSession : public ::testing::TestWithParam<PlanCase> {};

}  // namespace

TEST_P(DecideRename, table)
{
    const DueCase& c = GetParam();
    const RenameDue due = decideRename(c.session, c.previous, c.continuous, c.now, kEnglish);
    EXPECT_EQ(due.kind, c.kind);
    if (c.kind != DueKind::None) {
        EXPECT_EQ(due.date, c.date);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecideRename, ::testing::ValuesIn(kDueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PlanSession, table)
{
    const PlanCase& c = GetParam();
    test::FakeFileSystem fs({"/data/report.log"});
    for (const auto& name : c.existing)
        fs.files.insert("/data/" + name);

    const SessionPlan plan = planSession(c.session, kNow, kEnglish, fs);
    EXPECT_EQ(text(plan.when), c.when);
    EXPECT_EQ(plan.newPath, *c.newName ? std::string("/data/") + c.newName : "");
    EXPECT_EQ(plan.catchUp, c.catchUp);
    EXPECT_EQ(plan.warnings, c.warnings);
    // The input file and the name, and one more look per taken name at most.
    EXPECT_LE(fs.looks, 3 + static_cast<int>(c.existing.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanSession, ::testing::ValuesIn(kPlanCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlanSession, weekdaySessionsAreDueWhateverTheLanguage)
{
    // Windows in German show "Montag" for the list's "Monday"; the system
    // writes the day "Montag" too.
    LocaleFormats german;
    german.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    const SessionModel monday = session("10", "05", "PM", Monday, false);
    const test::FakeFileSystem fs({"/data/report.log"});
    const SessionPlan plan = planSession(monday, kNow, german, fs);
    EXPECT_EQ(text(plan.when), "2026-03-09 22:05");
    EXPECT_EQ(plan.warnings, std::vector<Warning>{});
    EXPECT_TRUE(IsRenameDue(monday, {2026, 3, 9, 22, 5, 0}, german));
    EXPECT_FALSE(IsRenameDue(monday, {2026, 3, 10, 22, 5, 0}, german));
}

TEST(PlanSession, inputFileWarnings)
{
    SessionModel m = session("11", "59", "PM", Daily, false);
    const LocalDateTime late{2026, 12, 31, 23, 59, 10};
    const auto warningsFor = [&](const char* input, const test::FakeFileSystem& fs) {
        SessionValues v = m.values();
        v.inputFile = input;
        m.setValues(v);
        return warningsText(planSession(m, late, kEnglish, fs).warnings);
    };
    const test::FakeFileSystem fs({"/data/in.log"}, {"/data/dir"});
    EXPECT_EQ(warningsFor("", fs), "no input file");
    EXPECT_EQ(warningsFor("/data/gone.log", fs), "input file missing");
    EXPECT_EQ(warningsFor("/data/dir", fs), "input is a folder");
    EXPECT_EQ(warningsFor("/data/in.log", fs), "");
    EXPECT_EQ(text(planSession(m, late, kEnglish, fs).when), "2027-01-01 23:59");
}

TEST(Refusals, activateRefusesInOrderAndDeactivateOnlyPlaceholdersAndNoFile)
{
    struct Row {
        const char* hour;
        const char* minute;
        const char* input;
        const char* preamble;
        std::optional<Refusal> activating;
        std::optional<Refusal> deactivating;
    };
    const Row rows[] = {
        {"7", "05", "/d/in", "P", std::nullopt, std::nullopt},
        {"Hour", "05", "", "P", Refusal::TimeNotSet, Refusal::TimeNotSet},
        {"7", "Min", "/d/in", "P", Refusal::TimeNotSet, Refusal::TimeNotSet},
        {"", "05", "/d/in", "P", Refusal::TimeNotSet, std::nullopt},
        {"7pm", "05", "/d/in", "P", Refusal::TimeNotValid, std::nullopt},
        {"7", "05", "", "P", Refusal::NoInputFile, Refusal::NoInputFile},
        {"7", "05", "/d/in", "a/b", Refusal::UnsafeName, std::nullopt},
    };
    for (const Row& r : rows) {
        SessionValues v;
        v.hourText = r.hour;
        v.minuteText = r.minute;
        v.inputFile = r.input;
        v.preamble = r.preamble;
        const SessionModel m(v);
        EXPECT_EQ(activationRefusal(m, true), r.activating) << r.hour << " " << r.minute << " " << r.preamble;
        EXPECT_EQ(activationRefusal(m, false), r.deactivating) << r.hour << " " << r.minute;
    }
    SessionValues v;
    v.inputFile = "/d/in";
    v.preamble = "a/b";
    const SessionModel unsafe(v);
    EXPECT_EQ(
        refusalMessage(Refusal::UnsafeName, unsafe).english(),
        "The new filename preamble must not contain \"/\" or \"\\\": the file is renamed in its own folder.");
}

TEST(RenameNow, oncePerDateAndNeverBeforeTheLastRename)
{
    SessionModel m = session("10", "05", "AM", Daily, false);
    const test::FakeFileSystem fs({"/data/report.log", "/data/RPT260304.log"});
    EXPECT_EQ(decideRenameNow(m, "File Stampel 1", wed, fs).refusal.english(), "");
    m.lastRename = wed;
    EXPECT_EQ(decideRenameNow(m, "File Stampel 1", wed, fs).refusal.english(),
              "File Stampel 1 has renamed its file today already: /data/RPT260304.log");
    // A failed attempt today may be tried again, also after a restart (the
    // failure is kept as LastResult).
    m.lastRun = {LocalDateTime{2026, 3, 4, 10, 5, 0}, "failed: File already exists (error 58)"};
    EXPECT_EQ(decideRenameNow(m, "File Stampel 1", wed, fs).refusal.english(), "");
    // A failure of another day does not.
    m.lastRun.when = LocalDateTime{2026, 3, 3, 10, 5, 0};
    EXPECT_NE(decideRenameNow(m, "File Stampel 1", wed, fs).refusal.english(), "");
    m.lastRename = thu;
    EXPECT_EQ(
        decideRenameNow(m, "File Stampel 1", wed, fs).refusal.english(),
        "The computer's clock is set before the last rename of File Stampel 1 (2026-03-05): nothing was "
        "renamed.");
}

// The words every view shows: the user's weekday and month names, and the
// time as the user's long time pattern writes it, less its seconds.
TEST(NextRunText, followsTheUsersTimePatternWithoutSeconds)
{
    struct Row {
        const char* longTime;
        const char* shortTime;
        const char* text;
    };
    const Row rows[] = {
        {"h:mm:ss AP", "h:mm AP", "Wed 16 Dec 2026 7:05 AM \u2192 RPT261216.log"},
        {"HH:mm:ss", "HH:mm", "Wed 16 Dec 2026 07:05 \u2192 RPT261216.log"},
        {"HH.mm.ss", "HH.mm", "Wed 16 Dec 2026 07.05 \u2192 RPT261216.log"},
        {"'kl'. HH:mm:ss", "'kl'. HH:mm", "Wed 16 Dec 2026 kl. 07:05 \u2192 RPT261216.log"},
    };
    SessionPlan plan;
    plan.active = true;
    plan.when = LocalDateTime{2026, 12, 16, 7, 5, 0};
    plan.newPath = "/data/RPT261216.log";
    for (const Row& row : rows) {
        LocaleFormats locale;
        locale.longTime = row.longTime;
        EXPECT_EQ(shortTimePattern(row.longTime), row.shortTime);
        EXPECT_EQ(nextRunText(plan, locale), row.text) << row.longTime;
    }

    LocaleFormats german;
    german.longTime = "HH:mm:ss";
    german.shortDayNames[3] = "Mi.";
    german.shortMonthNames[11] = "Dez.";
    plan.catchUp = true;
    EXPECT_EQ(planSummary(plan, german), "Next: Mi. 16 Dez. 2026 07:05 \u2192 RPT261216.log (catch-up)");
    plan.active = false;
    EXPECT_EQ(planSummary(plan, german), "Not active");
    plan.active = true;
    plan.when.reset();
    EXPECT_EQ(planSummary(plan, german), "No next rename");
}

TEST(RanContinuously, onlyWhenBothClocksMovedAlikeForAboutAMinute)
{
    struct Gap {
        std::int64_t monotonicMs;
        std::int64_t systemMs;
        bool continuous;
    };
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
        return TickStamp{{2026, 3, 4, 10, minute, second}, systemMs, monotonicMs};
    };
    TickPacer pacer(look(4, 55, 0, 0));
    EXPECT_TRUE(pacer.isTick(look(4, 55, 0, 0)));  // the start
    EXPECT_FALSE(pacer.isTick(look(4, 59, 4'980, 4'980)));  // same minute
    EXPECT_TRUE(pacer.isTick(look(5, 0, 5'020, 5'020)));  // a new minute
    EXPECT_FALSE(pacer.isTick(look(5, 5, 10'020, 10'020)));
    EXPECT_TRUE(pacer.isTick(look(5, 40, 45'020, 12'000)));  // woke up: the clocks disagree
    EXPECT_FALSE(pacer.isTick(look(5, 45, 50'020, 17'000)));

    EXPECT_EQ(TickPacer::msToNextLook(look(4, 58, 500, 0)), 1'520);
    EXPECT_EQ(TickPacer::msToNextLook(look(4, 10, 0, 0)), 5'000);
}

// -- Missed renames ----------------------------------------------------------

namespace {

struct MissedCase {
    const char* name;
    SessionModel session;
    LocalDateTime since;  // LastRun at a start-up, the tick before after a wake-up
    LocalDateTime now;
    std::vector<int> days;  // of March 2026
};

const SessionModel daily1005LastMon = session("10", "05", "AM", Daily, true, {2026, 3, 2});
const SessionModel daily1005LastMonNoCatchUp = session("10", "05", "AM", Daily, false, {2026, 3, 2});

// clang-format off
const MissedCase kMissedCases[] = {
    // Restarts: since is the LastRun kept in the settings file.
    {"restartAfterTheMinuteCatchesUpToday", daily1005LastMon, at(2, 10, 5), at(4, 12, 0), {3}},
    {"restartAfterTheMinuteWithoutCatchUp", daily1005LastMonNoCatchUp, at(2, 10, 5), at(4, 12, 0), {3, 4}},
    {"restartBeforeTheMinute", daily1005LastMonNoCatchUp, at(2, 10, 5), at(4, 9, 0), {3}},
    {"restartInsideTheMinuteIsNotMissedYet", daily1005LastMonNoCatchUp, at(2, 10, 5), at(4, 10, 5, 30), {3}},
    {"restartTheNextMorning", daily1005LastMon, at(2, 10, 5), at(3, 8, 0), {}},
    {"restartTheSameDay", session("10", "05", "AM", Daily, false, {2026, 3, 4}), at(4, 9, 0), at(4, 11, 0), {}},
    {"aCatchUpLaterThanTheMinute", session("10", "05", "AM", Daily, true, {2026, 3, 2}), at(2, 11, 30), at(4, 9, 0), {3}},
    {"weekdaysOverTheWeekend", session("8", "00", "AM", Weekdays, false, {2026, 3, 6}), at(6, 8, 0), at(9, 7, 0), {}},
    {"weekdaysIntoTuesday", session("8", "00", "AM", Weekdays, false, {2026, 3, 6}), at(6, 8, 0), at(10, 9, 0), {9, 10}},
    {"oneWeekday", session("10", "05", "PM", Monday, true, {2026, 3, 2}), at(2, 22, 5), at(17, 12, 0), {9, 16}},
    // Clock changes: since is the tick before the break.
    {"clockSetForwardThreeDays", session("10", "05", "AM", Daily, true, {2026, 3, 4}), at(4, 10, 6), at(7, 10, 6), {5, 6}},
    {"clockSetBack", session("10", "05", "AM", Daily, true, {2026, 3, 10}), at(10, 10, 6), at(4, 12, 0), {}},
    {"clockSetBackThenForwardAgain", session("10", "05", "AM", Daily, true, {2026, 3, 10}), at(4, 10, 0), at(11, 9, 0), {}},
    {"sleptOverTheMinuteWithoutCatchUp", session("10", "05", "AM", Daily, false, {2026, 3, 3}), at(4, 9, 0), at(4, 11, 0), {4}},
    {"sleptOverTheMinuteWithCatchUp", session("10", "05", "AM", Daily, true, {2026, 3, 3}), at(4, 9, 0), at(4, 11, 0), {}},
    {"timeNotSet", session("Hour", "Min", "AM", Daily, false), at(1, 0, 0), at(4, 12, 0), {}},
};
// clang-format on

void PrintTo(const MissedCase& c, std::ostream* os)
{
    *os << c.name;
}

class MissedRenames : public ::testing::TestWithParam<MissedCase> {};

}  // namespace

TEST_P(MissedRenames, table)
{
    const MissedCase& c = GetParam();
    std::vector<LocalDate> expected;
    for (const int day : c.days)
        expected.push_back({2026, 3, day});
    EXPECT_EQ(missedRenames(c.session, c.since, c.now, kEnglish), expected);

    // The same at a start-up from the session's LastRun, and at a wake-up from
    // the tick before.
    SessionModel m = c.session;
    m.lastRun = {c.since, "renamed to RPT.log"};
    EXPECT_EQ(missedSinceLastRun(m, c.now, kEnglish), expected);
    m.previousTick = TickStamp{c.since, 0, 0};
    const TickStamp woke{c.now, 3'600'000, 60'000};
    EXPECT_EQ(missedAtTick(m, woke, kEnglish), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissedRenames, ::testing::ValuesIn(kMissedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MissedRenames, noneWithoutALastRunOrAfterTimeRanOnAndAtMostAYearBack)
{
    SessionModel m = daily1005LastMonNoCatchUp;
    EXPECT_TRUE(missedSinceLastRun(m, at(20, 12, 0), kEnglish).empty());
    // A tick a minute after the one before, both clocks alike: nothing was missed.
    m.previousTick = TickStamp{at(4, 10, 4), 0, 0};
    EXPECT_TRUE(missedAtTick(m, TickStamp{at(4, 10, 5), 60'000, 60'000}, kEnglish).empty());
    // Years away: the last kMissedDaysLooked days, yesterday last (today is caught up).
    m = session("10", "05", "AM", Daily, true);
    const auto missed = missedRenames(m, {2020, 1, 1, 10, 5, 0}, at(4, 12, 0), kEnglish);
    ASSERT_EQ(missed.size(), static_cast<std::size_t>(kMissedDaysLooked));
    EXPECT_EQ(missed.back(), (LocalDate{2026, 3, 3}));
}

TEST(MissedRenames, theEntryNamesTheDates)
{
    const LocalDateTime now{2026, 12, 15, 9, 0, 0};
    EXPECT_EQ(missedDatesText({{2026, 12, 13}, {2026, 12, 14}}, now, kEnglish), "13 Dec, 14 Dec");
    EXPECT_EQ(missedDatesText({{2025, 12, 31}, {2026, 1, 1}}, now, kEnglish), "31 Dec 2025, 1 Jan");
    EXPECT_EQ(missedDatesText(
                  {{2026, 12, 1}, {2026, 12, 2}, {2026, 12, 3}, {2026, 12, 4}, {2026, 12, 5}, {2026, 12, 6}},
                  now, kEnglish),
              "1 Dec, 2 Dec, 3 Dec, \u2026, 6 Dec");
}

// -- The last run ------------------------------------------------------------

TEST(LastRun, everyViewsPhraseAndTheRenameNowRule)
{
    LastRun run;
    EXPECT_EQ(lastRunSummary(run, kEnglish), "");
    run = {LocalDateTime{2026, 3, 4, 10, 5, 0}, "renamed to RPT260304.log"};
    EXPECT_EQ(lastRunSummary(run, kEnglish), "Last: Wed 4 Mar 2026 10:05 AM, renamed to RPT260304.log");
    EXPECT_FALSE(run.failed());
    run.result = "failed: report.log does not exist";
    EXPECT_TRUE(run.failed());
    run.result = "skipped: RPT260304.log is there already";
    EXPECT_TRUE(run.skipped());
    EXPECT_FALSE(run.failed());
}
