// The sessions of a settings file read without windows, the LastRename key
// written back, and the --list text made of them.

#include <gtest/gtest.h>

#include <set>

#include "fakefilesystem.h"
#include "settings/sessionlist.h"
#include "settings/storedsessions.h"
#include "test_profile_support.h"

namespace stampel {
namespace {

using settings_test::crlf;
using settings_test::readBytes;
using settings_test::TempFolder;
using settings_test::writeBytes;

const std::vector<std::string> kThreeSessions = {"[Stampel]",
                                                 "NumSessions=3",
                                                 "WindowState=0",
                                                 "[Session1]",
                                                 "InputFile=/data/report.log",
                                                 "FileExtension=log",
                                                 "Preamble=RPT",
                                                 "Hour=6",
                                                 "Min=30",
                                                 "AmPm=0",
                                                 "Frequency=8",
                                                 "AutoActivate=1",
                                                 "CatchUp=1",
                                                 "LastRename=2026-03-03",
                                                 "DateFormat=2",
                                                 "OnCollision=1",
                                                 "; an older session: none of the later keys",
                                                 "[Session2]",
                                                 "InputFile=/data/old.log",
                                                 "Hour=-1",
                                                 "Min=Min",
                                                 "AutoActivate=0",
                                                 "[Session3]",
                                                 "InputFile=/data/x.csv",
                                                 "FileExtension=csv",
                                                 "Hour=11",
                                                 "Min=05",
                                                 "AmPm=1",
                                                 "Frequency=9",
                                                 "AutoActivate=1",
                                                 "LastRename=03/03/2026"};

TEST(StoredSessions, readAsTheWindowsWouldHoldThem)
{
    TempFolder folder;
    const std::string path = folder.file("s.stj");
    writeBytes(path, crlf(kThreeSessions));
    std::vector<SessionSettings> s;
    ASSERT_EQ(readStoredSessions(path, s), std::nullopt);
    ASSERT_EQ(s.size(), 3u);

    EXPECT_TRUE(s[0].active);
    EXPECT_TRUE(s[0].catchUp);
    EXPECT_EQ(s[0].lastRename, (LocalDate{2026, 3, 3}));
    const SessionModel m1 = modelFromStored(s[0]);
    EXPECT_EQ(m1.values().hourText, "7");
    EXPECT_EQ(m1.values().amPmText, "AM");
    EXPECT_EQ(m1.frequencyText(), "Weekdays");
    EXPECT_EQ(m1.values().dateFormat, DateFormat::YYYY_MM_DD);
    EXPECT_EQ(m1.values().onCollision, OnCollision::AddCounter);
    EXPECT_EQ(m1.lastRename, (LocalDate{2026, 3, 3}));
    // And back as it was stored.
    SessionModel active = m1;
    active.active = true;
    const SessionSettings back = storedFromModel(active);
    EXPECT_EQ(back.hour, s[0].hour);
    EXPECT_EQ(back.min, s[0].min);
    EXPECT_EQ(back.amPm, s[0].amPm);
    EXPECT_EQ(back.frequency, s[0].frequency);
    EXPECT_EQ(back.dateFormat, s[0].dateFormat);
    EXPECT_EQ(back.onCollision, s[0].onCollision);
    EXPECT_EQ(back.lastRename, s[0].lastRename);
    EXPECT_TRUE(back.active);

    EXPECT_FALSE(s[1].active);
    const SessionModel m2 = modelFromStored(s[1]);
    EXPECT_EQ(m2.values().hourText, "");  // no hour chosen
    EXPECT_EQ(m2.frequencyText(), "Daily");
    EXPECT_FALSE(m2.values().catchUp);
    EXPECT_EQ(m2.values().dateFormat, DateFormat::YYMMDD);
    EXPECT_EQ(m2.values().onCollision, OnCollision::Fail);

    EXPECT_TRUE(s[2].active);
    EXPECT_TRUE(s[2].lastRename.isNull());  // not in the form YYYY-MM-DD
    EXPECT_EQ(modelFromStored(s[2]).frequencyText(), "Weekends");
    EXPECT_EQ(modelFromStored(s[2]).values().hourText, "12");
}

TEST(StoredSessions, noSessionsMissingFileAndBadValues)
{
    TempFolder folder;
    const std::string path = folder.file("s.stj");
    std::vector<SessionSettings> s;

    const auto missing = readStoredSessions(path, s);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->number, err::FileNotFound);

    writeBytes(path, crlf({"[Stampel]", "NumSessions=0"}));
    EXPECT_EQ(readStoredSessions(path, s), std::nullopt);
    EXPECT_TRUE(s.empty());

    auto bad = kThreeSessions;
    bad[bad.size() - 4] = "Frequency=10";  // in Session3
    writeBytes(path, crlf(bad));
    const auto e = readStoredSessions(path, s);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number, err::InvalidPropertyValue);
    EXPECT_EQ(s.size(), 2u);  // the sessions read whole
}

TEST(StoredSessions, writingLastRenameChangesThatLineAlone)
{
    TempFolder folder;
    const std::string path = folder.file("s.stj");
    writeBytes(path, crlf(kThreeSessions));

    SessionModel first;
    first.lastRename = {2026, 3, 4};
    SessionModel second;
    second.lastRename = {2026, 12, 31};
    ASSERT_EQ(writeLastAttempt(path, 1, first), std::nullopt);
    ASSERT_EQ(writeLastAttempt(path, 2, second), std::nullopt);
    auto expected = kThreeSessions;
    expected[13] = "LastRename=2026-03-04";
    expected.insert(expected.begin() + 22, "LastRename=2026-12-31");  // after Session2's last key
    EXPECT_EQ(readBytes(path), crlf(expected));

    // A file that went away is not made anew.
    std::filesystem::remove(path);
    first.lastRename = {2026, 3, 5};
    const auto e = writeLastAttempt(path, 1, first);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number, err::FileNotFound);
    EXPECT_TRUE(folder.entries().empty());
}

TEST(SessionList, oneTabSeparatedLinePerSession)
{
    TempFolder folder;
    const std::string path = folder.file("s.stj");
    writeBytes(path, crlf(kThreeSessions));
    std::vector<SessionSettings> s;
    ASSERT_EQ(readStoredSessions(path, s), std::nullopt);

    // Wednesday 2026-03-04, 09:00: report.log is there, and so is the name of
    // session 3's next rename.
    const test::FakeFileSystem fs({"/data/report.log", "/data/x.csv", "/data/260307.csv"});
    s[2].preamble = "";
    s[0].lastRun = LocalDateTime{2026, 3, 3, 6, 31, 0};
    s[0].lastResult = "renamed to RPT2026-03-03.log";
    const LocalDateTime now{2026, 3, 4, 9, 0, 12};
    SessionListing listing = listSessions(s, now, LocaleFormats{}, fs);
    EXPECT_EQ(listing.text,
              "session\tstate\tnext rename\tnew name\tnote\tlast run\tlast result\n"
              "1\tactive\t2026-03-04 09:01\t/data/RPT2026-03-04.log\tcatch-up\t2026-03-03 06:31\t"
              "renamed to RPT2026-03-03.log\n"
              "2\tinactive\t-\t-\ttime not set; input file missing\t-\t-\n"
              "3\tactive\t2026-03-07 12:05\t/data/260307.csv\tnew name already taken\t-\t-\n");
    // Session 3 is active and its name is taken: something would fail.
    EXPECT_TRUE(listing.trouble);

    // As if it were Friday evening (--at), three renames each (--count):
    // catch-up off, session 1's Friday minute has passed: overdue.
    s[0].catchUp = false;
    s.pop_back();
    listing = listSessions(s, {2026, 3, 6, 18, 0, 0}, LocaleFormats{}, fs, 3);
    EXPECT_EQ(listing.text,
              "session\tstate\tnext rename\tnew name\tnote\tlast run\tlast result\n"
              "1\tactive\t2026-03-09 07:30\t/data/RPT2026-03-09.log\toverdue\t2026-03-03 06:31\t"
              "renamed to RPT2026-03-03.log\n"
              "1\tactive\t2026-03-10 07:30\t/data/RPT2026-03-10.log\t\t2026-03-03 06:31\t"
              "renamed to RPT2026-03-03.log\n"
              "1\tactive\t2026-03-11 07:30\t/data/RPT2026-03-11.log\t\t2026-03-03 06:31\t"
              "renamed to RPT2026-03-03.log\n"
              "2\tinactive\t-\t-\ttime not set; input file missing\t-\t-\n");
    EXPECT_TRUE(listing.trouble);  // overdue
    // Before the minute, all is well; a failed last run is trouble again.
    listing = listSessions(s, {2026, 3, 6, 6, 0, 0}, LocaleFormats{}, fs);
    EXPECT_FALSE(listing.trouble);
    s[0].lastResult = "failed: report.log does not exist";
    EXPECT_TRUE(listSessions(s, {2026, 3, 6, 6, 0, 0}, LocaleFormats{}, fs).trouble);
}

TEST(StoredSessions, anAttemptWritesItsThreeKeysAndTheyComeBack)
{
    TempFolder folder;
    const std::string path = folder.file("s.stj");
    writeBytes(path, crlf(kThreeSessions));
    std::vector<SessionSettings> s;
    ASSERT_EQ(readStoredSessions(path, s), std::nullopt);

    SessionModel m = modelFromStored(s[1]);
    m.lastRename = {2026, 3, 4};
    m.lastRun = {LocalDateTime{2026, 3, 4, 10, 5, 0}, "failed: old.log does not exist"};
    ASSERT_EQ(writeLastAttempt(path, 2, m), std::nullopt);
    auto expected = kThreeSessions;
    expected.insert(
        expected.begin() + 22,
        {"LastRename=2026-03-04", "LastRun=2026-03-04 10:05", "LastResult=failed: old.log does not exist"});
    EXPECT_EQ(readBytes(path), crlf(expected));

    ASSERT_EQ(readStoredSessions(path, s), std::nullopt);
    EXPECT_EQ(modelFromStored(s[1]).lastRun, m.lastRun);
    EXPECT_EQ(storedFromModel(modelFromStored(s[1])).lastResult, "failed: old.log does not exist");
}

}  // namespace
}  // namespace stampel
