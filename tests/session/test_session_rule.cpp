// The plain rules on a session's settings: frequencies, the set time read
// strictly, and the new name in each date format.

#include <gtest/gtest.h>

#include "session/sessionrule.h"

using namespace stampel;

TEST(FrequencyMatches, weekdaysAndWeekendsOverOneWeek)
{
    const LocaleFormats english;
    // 2026-03-01 is a Sunday.
    const char* expected[] = {
        // Sun Mon Tue Wed Thu Fri Sat
        "1111111",  // Daily
        "1000000",  // Sunday
        "0000001",  // Saturday
        "0111110",  // Weekdays
        "1000001",  // Weekends
        "0000000",  // weekdays (not a list text)
        "0000000",  // (empty)
    };
    const char* frequencies[] = {"Daily", "Sunday", "Saturday", "Weekdays", "Weekends", "weekdays", ""};
    for (int f = 0; f < 7; ++f) {
        for (int day = 1; day <= 7; ++day) {
            const LocalDate d{2026, 3, day};
            EXPECT_EQ(frequencyMatches(frequencies[f], d, english), expected[f][day - 1] == '1')
                << frequencies[f] << " on 2026-03-0" << day;
        }
    }
}

TEST(FrequencyMatches, theDaysDoNotDependOnTheLanguage)
{
    // A session keeps the list's position: "Monday" is the day, shown as
    // "Montag" in German windows, and due on Mondays there too.
    LocaleFormats german;
    german.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    const LocalDate monday{2026, 3, 2};
    const LocalDate tuesday{2026, 3, 3};
    EXPECT_TRUE(frequencyMatches("Weekdays", monday, german));
    EXPECT_TRUE(frequencyMatches("Monday", monday, german));
    EXPECT_FALSE(frequencyMatches("Monday", tuesday, german));
    // The locale's shown name also picks the day: both "Monday" and "Montag" are due on Mondays
    // only.
    EXPECT_TRUE(frequencyMatches("Montag", monday, german));
    EXPECT_FALSE(frequencyMatches("Montag", tuesday, german));
}

TEST(ParseSetTime, hoursOneToTwelveAndMinutesZeroToFiftyNineOnly)
{
    struct Case {
        const char* hour;
        const char* minute;
        const char* amPm;
        SetTime::Problem problem;
        int hour24;
        int minute60;
    };
    // Hours must be 1 to 12 in at most two digits, and minutes 0 to 59, with no sign, decimal or
    // trailing letters; spaces around the hour are allowed. The placeholder texts, empty and blank
    // give NotSet, and anything else unreadable gives NotValid. 12 AM becomes hour 0 and 12 PM
    // stays 12. Any am/pm text other than "AM" adds 12, so "1 am" is 13.
    const Case cases[] = {
        {"7", "05", "AM", SetTime::Ok, 7, 5},
        {"07", "5", "PM", SetTime::Ok, 19, 5},
        {" 7 ", "55", "AM", SetTime::Ok, 7, 55},
        {"12", "00", "AM", SetTime::Ok, 0, 0},
        {"12", "00", "PM", SetTime::Ok, 12, 0},
        {"1", "59", "am", SetTime::Ok, 13, 59},  // only "AM" is AM
        {"Hour", "05", "AM", SetTime::NotSet, 0, 0},
        {"7", "Min", "AM", SetTime::NotSet, 0, 0},
        {"", "05", "AM", SetTime::NotSet, 0, 0},
        {"7", "  ", "AM", SetTime::NotSet, 0, 0},
        {"7pm", "05", "PM", SetTime::NotValid, 0, 0},
        {"19", "05", "AM", SetTime::NotValid, 0, 0},
        {"0", "05", "AM", SetTime::NotValid, 0, 0},
        {"13", "05", "AM", SetTime::NotValid, 0, 0},
        {"-7", "05", "AM", SetTime::NotValid, 0, 0},
        {"+7", "05", "AM", SetTime::NotValid, 0, 0},
        {"007", "05", "AM", SetTime::NotValid, 0, 0},
        {"7", "60", "AM", SetTime::NotValid, 0, 0},
        {"7", "5.5", "AM", SetTime::NotValid, 0, 0},
        {"7", "half", "AM", SetTime::NotValid, 0, 0},
    };
    for (const Case& c : cases) {
        const SetTime t = parseSetTime(c.hour, c.minute, c.amPm);
        EXPECT_EQ(t.problem, c.problem) << "'" << c.hour << "':'" << c.minute << "' " << c.amPm;
        // Hour and minute are compared only for Ok cases; the zeros in the other rows are never
        // checked.
        if (c.problem == SetTime::Ok) {
            EXPECT_EQ(t.hour, c.hour24) << c.hour << " " << c.amPm;
            EXPECT_EQ(t.minute, c.minute60) << c.minute;
        }
    }
    // The single readers return an optional. "-0" is refused even though its value would be in
    // range.
    EXPECT_EQ(parseHourText("12"), 12);
    EXPECT_EQ(parseHourText("Hour"), std::nullopt);
    EXPECT_EQ(parseMinuteText("0"), 0);
    EXPECT_EQ(parseMinuteText("-0"), std::nullopt);
}

TEST(BuildDatedName, dateFormatsAndCounters)
{
    struct Case {
        DateFormat format;
        int counter;
        LocalDate date;
        const char* extension;
        const char* expected;
    };
    // Counters 0 and 1 both give the bare name; from 2 on, "-n" goes between the date and the dot.
    // YYMMDD keeps the last two year digits, so 2100 gives 00, and an empty extension becomes txt.
    const Case cases[] = {
        {DateFormat::YYMMDD, 1, {2026, 12, 16}, "log", "/data/RPT261216.log"},
        {DateFormat::YYYYMMDD, 1, {2026, 12, 16}, "log", "/data/RPT20261216.log"},
        {DateFormat::YYYY_MM_DD, 1, {2026, 12, 16}, "log", "/data/RPT2026-12-16.log"},
        {DateFormat::YYMMDD, 1, {2100, 1, 2}, "", "/data/RPT000102.txt"},
        {DateFormat::YYYYMMDD, 1, {2100, 1, 2}, "", "/data/RPT21000102.txt"},
        {DateFormat::YYMMDD, 0, {2026, 12, 16}, "log", "/data/RPT261216.log"},
        {DateFormat::YYMMDD, 2, {2026, 12, 16}, "log", "/data/RPT261216-2.log"},
        {DateFormat::YYYY_MM_DD, 17, {2026, 12, 16}, "gz", "/data/RPT2026-12-16-17.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(buildDatedName("/data/in.log", "RPT", c.extension, c.date, c.format, c.counter, "/"),
                  c.expected);
    // With "\\" as separator and no preamble, the name is just the date and counter:
    // 20030514-3.txt.
    EXPECT_EQ(buildDatedName("C:\\Data\\in.log", "", "", {2003, 5, 14}, DateFormat::YYYYMMDD, 3, "\\"),
              "C:\\Data\\20030514-3.txt");
}
