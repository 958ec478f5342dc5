/*
 * Table tests for the schedule helpers. They cover how an hour or minute text is read into two
 * digits, and when IsRenameDue calls a session due for a given local time, locale and frequency
 * text. They also cover how BuildNewFileName places the preamble, a six-digit date and the
 * extension in the input's folder, for either separator. Each case states one input and its
 * expected result, and the loops attach a message naming the failing case.
 */
#include <gtest/gtest.h>

#include "session/schedule.h"

using namespace stampel;

TEST(TwoDigitText, leadingWholeNumberWithAtLeastTwoDigits)
{
    // TwoDigitText keeps the leading run of digits after any leading spaces and pads it to two.
    // "5x" gives 05 and "123" stays 123. Text with no leading digit, such as "Hour", "" or "-3",
    // gives 00.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "07"},   {"07", "07"}, {"12", "12"},   {"Hour", "00"}, {"", "00"},
        {"  5", "05"}, {"5x", "05"}, {"123", "123"}, {"-3", "00"},   {"55", "55"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TwoDigitText(in), out) << "text '" << in << "'";
}

struct DueCase {
    const char* hour;
    const char* ampm;
    int dueHour;  // the hour of the day at which the session is due
};

TEST(IsRenameDue, twelveHourClockTable)
{
    const LocaleFormats us;
    const DueCase cases[] = {
        {"12", "AM", 0}, {"1", "AM", 1},   {"11", "AM", 11},  {"12", "PM", 12},
        {"1", "PM", 13}, {"11", "PM", 23}, {"Hour", "AM", 0}, {"Hour", "PM", 12},
        {"7", "am", 19}, {"07", "AM", 7},  {"3", "", 15},
    };
    // Every case is tried at all 24 hours at minute 05, so each must be due at exactly its
    // dueHour. "Hour" counts as 12, and only the exact text "AM" means morning. "am" and "" both
    // mean afternoon, so "7 am" is due at 19 and "3" at 15.
    for (const auto& c : cases) {
        for (int h = 0; h < 24; ++h) {
            const LocalDateTime now{2003, 5, 14, h, 5, 30};
            EXPECT_EQ(IsRenameDue(c.hour, "05", c.ampm, "Daily", now, us), h == c.dueHour)
                << c.hour << " " << c.ampm << " at hour " << h;
        }
    }
}

TEST(IsRenameDue, minuteAndFrequency)
{
    const LocaleFormats us;
    const LocalDateTime wed{2003, 5, 14, 10, 5, 0};  // a Wednesday, 10:05
    EXPECT_TRUE(IsRenameDue("10", "05", "AM", "Daily", wed, us));
    // The minute text goes through the same two-digit reading, so "5" matches 05 and "Min" reads
    // as 00.
    EXPECT_TRUE(IsRenameDue("10", "5", "AM", "Daily", wed, us));  // typed without the zero
    EXPECT_FALSE(IsRenameDue("10", "10", "AM", "Daily", wed, us));
    EXPECT_FALSE(IsRenameDue("10", "Min", "AM", "Daily", wed, us));
    // Frequency texts must match exactly: "wednesday" and "Weekly" are due on no day.
    EXPECT_TRUE(IsRenameDue("10", "05", "AM", "Wednesday", wed, us));
    EXPECT_FALSE(IsRenameDue("10", "05", "AM", "Monday", wed, us));
    EXPECT_FALSE(IsRenameDue("10", "05", "AM", "wednesday", wed, us));
    EXPECT_FALSE(IsRenameDue("10", "05", "AM", "Weekly", wed, us));
}

TEST(IsRenameDue, weekdayNamesComeFromTheUsersLanguage)
{
    LocaleFormats de;
    de.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    const LocalDateTime monday{2003, 5, 12, 9, 0, 0};
    // IsRenameDue compares the frequency with the locale's own day names. So the English "Monday"
    // is not due under German names, while "Daily" still is.
    EXPECT_FALSE(IsRenameDue("9", "00", "AM", "Monday", monday, de));
    EXPECT_TRUE(IsRenameDue("9", "00", "AM", "Daily", monday, de));
}

struct NameCase {
    const char* input;
    const char* preamble;
    const char* extension;
    LocalDate date;
    const char* expected;
};

TEST(BuildNewFileName, examplesWithBackslashes)
{
    const LocalDate may14{2003, 5, 14};
    // The folder part up to the last separator is kept, and the name becomes preamble + YYMMDD +
    // "." + extension. An empty extension gives lowercase "txt", and 2010-01-02 gives 100102.
    const NameCase cases[] = {
        {"C:\\Data\\today.log", "LOG", "TXT", may14, "C:\\Data\\LOG030514.TXT"},
        {"C:\\Data\\today.log", "LOG", "", may14, "C:\\Data\\LOG030514.txt"},
        {"C:\\Data\\today.log", "", "", may14, "C:\\Data\\030514.txt"},
        {"today.log", "A_", "dat", may14, "A_030514.dat"},
        {"\\\\Server\\Share\\in.csv", "in", "csv", may14, "\\\\Server\\Share\\in030514.csv"},
        {"C:\\Data\\in.csv", "X", "csv", {2010, 1, 2}, "C:\\Data\\X100102.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildNewFileName(c.input, c.preamble, c.extension, c.date, "\\"), c.expected);
}

TEST(BuildNewFileName, sameCasesWithSlashes)
{
    const LocalDate may14{2003, 5, 14};
    const NameCase cases[] = {
        {"/data/today.log", "LOG", "TXT", may14, "/data/LOG030514.TXT"},
        {"/data/today.log", "LOG", "", may14, "/data/LOG030514.txt"},
        {"/data/today.log", "", "", may14, "/data/030514.txt"},
        {"today.log", "A_", "dat", may14, "A_030514.dat"},
        {"//server/share/in.csv", "in", "csv", may14, "//server/share/in030514.csv"},
        {"/data/in.csv", "X", "csv", {2010, 1, 2}, "/data/X100102.csv"},
        // A backslash is an ordinary character of a Linux file name.
        {"/data/a\\b.log", "P", "log", may14, "/data/P030514.log"},
        {"/data/x.log", "P", ".gz", {2099, 12, 31}, "/data/P991231..gz"},
    };
    // With "/" as separator, a backslash stays inside the file name, so all of a\b.log is
    // replaced. An extension that starts with a dot gets a second one ("..gz"), and 2099 keeps
    // only 99.
    for (const auto& c : cases)
        EXPECT_EQ(BuildNewFileName(c.input, c.preamble, c.extension, c.date, "/"), c.expected);
    // FileNamePart returns what follows the last separator, or the whole text when there is none.
    EXPECT_EQ(FileNamePart("/data/today.log", "/"), "today.log");
    EXPECT_EQ(FileNamePart("C:\\Data\\today.log", "\\"), "today.log");
    EXPECT_EQ(FileNamePart("today.log", "/"), "today.log");
}
