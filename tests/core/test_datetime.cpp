/*
 * Checks how a date and time become text under a LocaleFormats pattern, which number dayOfWeek
 * gives a date, and the fixed shape of each history entry built around such a timestamp.
 */
#include <gtest/gtest.h>

#include "core/datetime.h"
#include "history/entrytext.h"

using namespace stampel;

// Only a time of exactly midnight is dropped: 00:05:07 still shows, as 12:05:07 AM in the
// twelve-hour pattern.
TEST(Timestamp, usesShortDateAndLongTimeAndDropsTimeAtMidnight)
{
    const LocaleFormats us;  // United States conventions
    EXPECT_EQ(formatTimestamp({2003, 5, 9, 17, 27, 0}, us), "5/9/2003 5:27:00 PM");
    EXPECT_EQ(formatTimestamp({2003, 5, 9, 0, 5, 7}, us), "5/9/2003 12:05:07 AM");
    EXPECT_EQ(formatTimestamp({2003, 5, 10, 0, 0, 0}, us), "5/10/2003");

    LocaleFormats de;
    de.shortDate = "dd.MM.yyyy";
    de.longTime = "HH:mm:ss t";  // the time-zone letter is left out
    EXPECT_EQ(formatTimestamp({2003, 5, 9, 17, 27, 3}, de), "09.05.2003 17:27:03");
}

TEST(Timestamp, patternsHandleNamesAndQuotedText)
{
    const LocaleFormats us;
    // Four d's or M's give full names and three give short ones; "yy" gives two digits of the
    // year, "h" an unpadded hour, "ap" a lower-case am or pm; text in single quotes is copied.
    EXPECT_EQ(formatDateTime({2026, 12, 15, 9, 3, 0}, "dddd, d MMMM yy 'at' h:mm ap", us),
              "Tuesday, 15 December 26 at 9:03 am");
    // A doubled single quote puts one quote into the output.
    EXPECT_EQ(formatDateTime({2026, 12, 15, 9, 3, 0}, "ddd MMM ''HH''", us), "Tue Dec '09'");
}

TEST(DayOfWeek, knownDates)
{
    // The cases show the numbering runs from 0 for Sunday to 6 for Saturday.
    EXPECT_EQ(dayOfWeek({2003, 5, 14}), 3);  // Wednesday
    EXPECT_EQ(dayOfWeek({2000, 1, 1}), 6);  // Saturday
    EXPECT_EQ(dayOfWeek({2026, 12, 13}), 0);  // Sunday
    EXPECT_EQ(dayOfWeek({2024, 2, 29}), 4);  // Thursday
}

// Only the renamed form has no colon after the timestamp, the activated and deactivated forms end
// in a blank, and the Session context gives a bare "Error:" without a context name.
TEST(EntryText, everyFormBeginsWithBlankAndTimestamp)
{
    const std::string ts = "5/9/2003 5:27:00 PM";
    EXPECT_EQ(entry::programStarted(ts), " 5/9/2003 5:27:00 PM : Stampel program started");
    EXPECT_EQ(entry::activated(ts, "File Stampel 1"), " 5/9/2003 5:27:00 PM : File Stampel 1 Activated ");
    EXPECT_EQ(entry::deactivated(ts, "File Stampel 2"), " 5/9/2003 5:27:00 PM : File Stampel 2 Deactivated ");
    EXPECT_EQ(entry::renamed(ts, "/data/today.log", "/data/LOG030509.TXT"),
              " 5/9/2003 5:27:00 PM /data/today.log has been renamed /data/LOG030509.TXT");
    EXPECT_EQ(entry::inputMissing(ts, "today.log"),
              " 5/9/2003 5:27:00 PM : Error: today.log does not exist.");
    EXPECT_EQ(entry::error(ts, ctx::SavingSettings, makeError(err::PermissionDenied)),
              " 5/9/2003 5:27:00 PM : Error Saving Settings: 70 : Permission denied");
    EXPECT_EQ(entry::error(ts, ctx::Session, Error{-5, "odd"}), " 5/9/2003 5:27:00 PM : Error: -5 : odd");
    EXPECT_EQ(entry::sessionsNotOpened(ts, 32766),
              " 5/9/2003 5:27:00 PM : 32766 empty sessions were not opened: the settings file counts more "
              "sessions than it holds");
}
