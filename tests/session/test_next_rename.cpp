// The next rename of a session and the warnings beside it.

#include <gtest/gtest.h>

#include <set>

#include "core/calendar.h"
#include "session/nextrename.h"
#include "session/nextruntext.h"

using namespace stampel;

namespace {

// A default-constructed LocaleFormats, used by every findNextRename call in the table.
const LocaleFormats kEnglish;
// A Wednesday, half a minute into 09:00.
const LocalDateTime kNow{2026, 3, 4, 9, 0, 30};

// A table row: the rule's texts and options, the state of the folder, and the expected time, name
// and warnings.
struct Case {
    const char* name;
    const char* hour;
    const char* minute;
    const char* amPm;
    const char* frequency;
    bool catchUp;
    OnCollision onCollision;
    DateFormat format;
    LocalDate lastRename;
    // Bare file names, which the test places in /data beside report.log.
    std::set<std::string> existing;  // besides the input file
    const char* when;  // "YYYY-MM-DD HH:MM", or "" for none
    const char* newName;  // without the folder
    std::vector<std::string> warnings;
};

// Short aliases that keep the table rows narrow.
const auto Fail = OnCollision::Fail;
const auto Count = OnCollision::AddCounter;
const auto Short = DateFormat::YYMMDD;

// From the rows: a due minute already passed today, including the current minute, moves to the
// next matching day. With catchUp set it becomes the next minute (09:01), unless the dated name
// already exists. A last rename dated today or later pushes the result past that date. Under Fail
// a taken name is still reported with a warning, while AddCounter reports the plain name without
// one. A time or frequency problem gives no time and no name.
const Case kCases[] = {
    {"laterToday",
     "10",
     "05",
     "AM",
     "Daily",
     false,
     Fail,
     Short,
     {},
     {},
     "2026-03-04 10:05",
     "RPT260304.log",
     {}},
    {"passedToday",
     "8",
     "00",
     "AM",
     "Daily",
     false,
     Fail,
     Short,
     {},
     {},
     "2026-03-05 08:00",
     "RPT260305.log",
     {}},
    {"theCurrentMinuteIsNotAfterIt",
     "9",
     "00",
     "AM",
     "Daily",
     false,
     Fail,
     Short,
     {},
     {},
     "2026-03-05 09:00",
     "RPT260305.log",
     {}},
    {"passedTodayCatchUp",
     "8",
     "00",
     "AM",
     "Daily",
     true,
     Fail,
     Short,
     {},
     {},
     "2026-03-04 09:01",
     "RPT260304.log",
     {}},
    {"passedTodayCatchUpNameThere",
     "8",
     "00",
     "AM",
     "Daily",
     true,
     Fail,
     Short,
     {},
     {"RPT260304.log"},
     "2026-03-05 08:00",
     "RPT260305.log",
     {}},
    {"renamedAlreadyToday",
     "10",
     "05",
     "AM",
     "Daily",
     false,
     Fail,
     Short,
     {2026, 3, 4},
     {},
     "2026-03-05 10:05",
     "RPT260305.log",
     {}},
    {"clockSetBack",
     "10",
     "05",
     "AM",
     "Daily",
     true,
     Fail,
     Short,
     {2026, 3, 10},
     {},
     "2026-03-11 10:05",
     "RPT260311.log",
     {}},
    {"nextMonday",
     "10",
     "05",
     "PM",
     "Monday",
     false,
     Fail,
     Short,
     {},
     {},
     "2026-03-09 22:05",
     "RPT260309.log",
     {}},
    {"nextWeekend",
     "12",
     "30",
     "PM",
     "Weekends",
     false,
     Fail,
     Short,
     {},
     {},
     "2026-03-07 12:30",
     "RPT260307.log",
     {}},
    {"weekdaysOnFriday",
     "8",
     "00",
     "AM",
     "Weekdays",
     false,
     Fail,
     Short,
     {2026, 3, 6},
     {},
     "2026-03-09 08:00",
     "RPT260309.log",
     {}},
    {"longDate",
     "10",
     "05",
     "AM",
     "Daily",
     false,
     Fail,
     DateFormat::YYYY_MM_DD,
     {},
     {},
     "2026-03-04 10:05",
     "RPT2026-03-04.log",
     {}},
    {"nameTaken",
     "10",
     "05",
     "AM",
     "Daily",
     false,
     Fail,
     DateFormat::YYYYMMDD,
     {},
     {"RPT20260304.log"},
     "2026-03-04 10:05",
     "RPT20260304.log",
     {warning::NameTaken}},
    {"nameTakenWithCounter",
     "10",
     "05",
     "AM",
     "Daily",
     false,
     Count,
     Short,
     {},
     {"RPT260304.log"},
     "2026-03-04 10:05",
     "RPT260304.log",
     {}},
    {"timeNotSet", "Hour", "Min", "AM", "Daily", false, Fail, Short, {}, {}, "", "", {warning::TimeNotSet}},
    {"timeNotValid", "7pm", "00", "PM", "Daily", false, Fail, Short, {}, {}, "", "", {warning::TimeNotValid}},
    {"noFrequency", "10", "05", "AM", "", false, Fail, Short, {}, {}, "", "", {warning::NeverDue}},
};

// Writes a time as "YYYY-MM-DD HH:MM" so it compares against the rows' when text, and returns an
// empty string when there is no time.
std::string text(const std::optional<LocalDateTime>& t)
{
    if (!t)
        return "";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t->hour, t->minute);
    return isoDateText(t->date()) + " " + buf;
}

// A failing row is named by its name rather than its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class FindNextRename : public ::testing::TestWithParam<Case> {};

}  // namespace

// The rule is fixed apart from the row's fields: input /data/report.log, preamble RPT, extension
// log, so a name looks like RPT260304.log.
TEST_P(FindNextRename, table)
{
    const Case& c = GetParam();
    SessionRule r;
    r.inputPath = "/data/report.log";
    r.preamble = "RPT";
    r.extension = "log";
    r.hourText = c.hour;
    r.minuteText = c.minute;
    r.amPmText = c.amPm;
    r.frequencyText = c.frequency;
    r.catchUp = c.catchUp;
    r.onCollision = c.onCollision;
    r.dateFormat = c.format;
    // The input file always exists. The lambda below answers whether a file exists by checking
    // this set instead of the disk.
    std::set<std::string> existing = {"/data/report.log"};
    for (const auto& name : c.existing)
        existing.insert("/data/" + name);

    const NextRename next = findNextRename(r, kNow, c.lastRename, kEnglish,
                                           [&](const std::string& p) { return existing.count(p) > 0; });
    EXPECT_EQ(text(next.when), c.when);
    // A row with an empty newName expects an empty path rather than "/data/".
    EXPECT_EQ(next.newPath, *c.newName ? std::string("/data/") + c.newName : "");
    // Only the passedTodayCatchUp row schedules a catch-up; every other row expects the flag to be
    // off.
    EXPECT_EQ(next.catchUp, std::string(c.name) == "passedTodayCatchUp");
    // Warnings are compared as an ordered list, so their order is part of the expected result.
    EXPECT_EQ(std::vector<std::string>(next.warnings.begin(), next.warnings.end()), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindNextRename, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindNextRenameInput, missingOrEmptyInputIsAWarning)
{
    SessionRule r;
    r.hourText = "11";
    r.minuteText = "59";
    r.amPmText = "PM";
    r.frequencyText = "Daily";
    const auto nothing = [](const std::string&) { return false; };
    const LocalDateTime late{2026, 12, 31, 23, 59, 10};

    // At 23:59:10 on 31 December the 23:59 minute is the current one, so the next run moves to the
    // next day, across the year end. The empty inputPath gives the "no input file" warning.
    NextRename next = findNextRename(r, late, {}, kEnglish, nothing);
    EXPECT_EQ(text(next.when), "2027-01-01 23:59");
    EXPECT_EQ(joinWarnings(next.warnings), "no input file");

    r.inputPath = "/data/gone.log";
    r.hourText = "Hour";
    next = findNextRename(r, late, {}, kEnglish, nothing);
    // Warnings are joined with "; " in order: the time problem first, then the missing input file.
    EXPECT_EQ(joinWarnings(next.warnings), "time not set; input file missing");
}

// The next-run line: the user's weekday and month names, and the time as the
// user's long time pattern writes it, less its seconds.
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
    NextRename next;
    next.when = LocalDateTime{2026, 12, 16, 7, 5, 0};
    next.newPath = "/data/RPT261216.log";
    for (const Row& row : rows) {
        LocaleFormats locale;
        locale.longTime = row.longTime;
        // The short pattern drops the seconds field along with its separator, and keeps quoted
        // literals such as 'kl'.
        EXPECT_EQ(shortTimePattern(row.longTime), row.shortTime);
        EXPECT_EQ(nextRunText(next, locale), row.text) << row.longTime;
    }

    LocaleFormats german;
    german.longTime = "HH:mm:ss";
    // Index 3 holds Wednesday's short name and index 11 December's, as the expected text below
    // shows.
    german.shortDayNames[3] = "Mi.";
    german.shortMonthNames[11] = "Dez.";
    // With catchUp set, the text gets a trailing " (catch-up)".
    next.catchUp = true;
    EXPECT_EQ(nextRunText(next, german), "Mi. 16 Dez. 2026 07:05 \u2192 RPT261216.log (catch-up)");
    // A NextRename with no time gives an empty line.
    EXPECT_EQ(nextRunText(NextRename{}, german), "");
}
