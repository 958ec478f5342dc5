// One rename attempt, and the ticks of a running session, on real files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/filefacts.h"
#include "core/renamejournal.h"
#include "session/planner.h"
#include "session/renameattempt.h"
#include "session/sessiontick.h"

using namespace stampel;
namespace fs = std::filesystem;

namespace {

const LocaleFormats kEnglish;
// kDate and kNow fall on the same day, so with the session's default date format the day's name is
// RPT261216.log: year 26, month 12, day 16.
const LocalDate kDate{2026, 12, 16};
const LocalDateTime kNow{2026, 12, 16, 7, 5, 0};
// kNow as the expected entry texts write it; every entry text starts with a space and then this
// stamp.
const std::string kStamp = "12/16/2026 7:05:00 AM";

class RenameAttempt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the run's random seed and the test's name, so no two tests of one
        // run share a folder. remove_all first clears whatever an interrupted earlier run with the
        // same seed left there.
        dir_ = fs::temp_directory_path() /
            ("stampel-attempt-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Every test starts from report.log in that folder, due daily at 7:05 AM with catch-up
        // off. For kDate that makes the new name RPT261216.log.
        SessionValues v;
        v.inputFile = path("report.log");
        v.preamble = "RPT";
        v.extension = "log";
        v.hourText = "7";
        v.minuteText = "05";
        v.amPmText = "AM";
        v.frequency = 0;  // Daily
        v.catchUp = false;
        session_.setValues(v);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // The temporary ofstream is destroyed at the end of the statement, which flushes and closes
    // it, so the content is on disk before the next line renames or reads the file. An existing
    // file is truncated.
    static void write(const std::string& p, const std::string& content) { std::ofstream(p) << content; }
    static std::string read(const std::string& p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            out.push_back(e.path().filename().string());
        // The names are sorted so tests can compare them with a literal list whatever order the
        // directory iteration yields.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Changes one of the session's values.
    template <typename F>
    void edit(F change)
    {
        // The change is made on a copy and handed back whole through setValues, so the values
        // SetUp or an earlier edit gave keep their state.
        SessionValues v = session_.values();
        change(v);
        session_.setValues(v);
    }
    const std::string& input() const { return session_.values().inputFile; }

    fs::path dir_;
    SessionModel session_;
};

}  // namespace

// The first attempt is Timed. The second is a CatchUp on the same day, and it still renames
// because the new date format makes RPT2026-12-16.log the day's name and that name is free. Its
// entry then ends in " (caught up)".
TEST_F(RenameAttempt, timedAndCaughtUpRenamesReportTheirEntries)
{
    write(input(), "day one");
    RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    ASSERT_TRUE(r.entry);
    EXPECT_EQ(r.entry->icon, IconInfo);
    EXPECT_EQ(r.entry->text, " " + kStamp + " " + input() + " has been renamed " + path("RPT261216.log"));
    EXPECT_FALSE(r.failed);
    // lastRename is the date the attempt was made for.
    EXPECT_EQ(r.lastRename, kDate);
    EXPECT_EQ(read(path("RPT261216.log")), "day one");

    write(input(), "day two");
    edit([](SessionValues& v) { v.dateFormat = DateFormat::YYYY_MM_DD; });
    r = attemptRename(session_, RenameKind::CatchUp, kDate, kNow, kEnglish);
    ASSERT_TRUE(r.entry);
    EXPECT_EQ(
        r.entry->text,
        " " + kStamp + " " + input() + " has been renamed " + path("RPT2026-12-16.log") + " (caught up)");
    EXPECT_EQ(r.newPath, path("RPT2026-12-16.log"));
}

// With OnCollision::Fail, a taken day's name stops the rename with error 58 and leaves the input
// as it was. With AddCounter, the first free counter is taken: -3 here, since both the bare name
// and -2 exist. No existing file is touched.
TEST_F(RenameAttempt, takenNameFailsOrGetsTheFirstFreeCounter)
{
    write(input(), "new");
    write(path("RPT261216.log"), "old");
    write(path("RPT261216-2.log"), "old two");

    RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    ASSERT_TRUE(r.entry);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.entry->icon, IconError);
    // The error entry carries the stamp and the error, with no paths.
    EXPECT_EQ(r.entry->text, " " + kStamp + " : Error: 58 : File already exists");
    EXPECT_EQ(r.lastRename, kDate);  // the attempt counts for the day all the same
    EXPECT_EQ(read(input()), "new");

    edit([](SessionValues& v) { v.onCollision = OnCollision::AddCounter; });
    r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    ASSERT_TRUE(r.entry);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.entry->text, " " + kStamp + " " + input() + " has been renamed " + path("RPT261216-3.log"));
    EXPECT_EQ(read(path("RPT261216.log")), "old");
    EXPECT_EQ(read(path("RPT261216-2.log")), "old two");
    EXPECT_EQ(read(path("RPT261216-3.log")), "new");

    // A missing input is reported as such, counter or not.
    r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    ASSERT_TRUE(r.entry);
    // The input was renamed to -3 just above, so this third attempt finds no report.log. The
    // message names the file without its folder.
    EXPECT_EQ(r.entry->text, " " + kStamp + " : Error: report.log does not exist.");
}

TEST_F(RenameAttempt, everyCounterTakenFailsWithoutReplacingAny)
{
    edit([](SessionValues& v) { v.onCollision = OnCollision::AddCounter; });
    write(input(), "new");
    write(path("RPT261216.log"), "taken");
    // This fills the bare name and every counter from -2 up to kLastNameCounter. The expected 1000
    // names are the input, the bare name and 998 counters (2 to 999), so the test expects
    // kLastNameCounter to be 999, matching the -2 to -999 in the message.
    for (int n = 2; n <= kLastNameCounter; ++n)
        write(path("RPT261216-" + std::to_string(n) + ".log"), "taken");
    const RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    ASSERT_TRUE(r.entry);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.entry->text,
              " " + kStamp + " : Error: 58 : File already exists, and so does every name with -2 to -999");
    EXPECT_EQ(read(input()), "new");
    EXPECT_EQ(read(path("RPT261216-999.log")), "taken");
    EXPECT_EQ(names().size(), 1000u);
}

TEST_F(RenameAttempt, catchUpFindingTheDaysNameCountsAsDone)
{
    // A catch-up that finds the day's name already there takes the day as done: no entry, no
    // failure, and lastRename set to the day. Neither collision mode renames the input, not even
    // to a -2 name. Each round rewrites both files, so both rounds start alike.
    for (const OnCollision c : {OnCollision::Fail, OnCollision::AddCounter}) {
        edit([c](SessionValues& v) { v.onCollision = c; });
        write(input(), "today's data");
        write(path("RPT261216.log"), "renamed by an earlier run");
        const RenameResult r = attemptRename(session_, RenameKind::CatchUp, kDate, kNow, kEnglish);
        EXPECT_FALSE(r.entry);
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(r.lastRename, kDate);
        EXPECT_EQ(names(), (std::vector<std::string>{"RPT261216.log", "report.log"}));
    }
}

// A session's ticks as a window's timer or the headless runner make them.
TEST_F(RenameAttempt, ticksRenameOncePerDayAndCatchUpAtStart)
{
    // The system clock follows the wall time; the monotonic one is given (it
    // stands still while the computer sleeps).
    const auto stamp = [](int day, int hour, int minute, int second, std::int64_t monotonicMs) {
        // Milliseconds counted from day 0 of the month. For example, day 16 at 7:05:00 gives
        // ((16*24+7)*60+5)*60*1000 = 1,407,900,000.
        const std::int64_t systemMs = (((day * 24LL + hour) * 60 + minute) * 60 + second) * 1000;
        return TickStamp{{2026, 12, day, hour, minute, second}, systemMs, monotonicMs};
    };
    write(input(), "one");

    // Activated a few seconds before the minute: nothing yet, then the rename.
    EXPECT_FALSE(tickSession(session_, stamp(16, 7, 4, 55, 0), kEnglish));
    auto r = tickSession(session_, stamp(16, 7, 5, 0, 5'000), kEnglish);
    ASSERT_TRUE(r && r->entry);
    EXPECT_EQ(r->newPath, path("RPT261216.log"));
    EXPECT_EQ(session_.lastRename, kDate);

    // A new input file, and a second tick in the minute: no second rename that day.
    write(input(), "two");
    // 7:05:59 is 64 s after the first stamp on both clocks, so no sleep happened. It is still the
    // set minute, but lastRename is already today.
    EXPECT_FALSE(tickSession(session_, stamp(16, 7, 5, 59, 64'000), kEnglish));

    // The computer sleeps over the next day's minute; with catch-up on, the wake-up renames.
    edit([](SessionValues& v) { v.catchUp = true; });
    // The wall clock jumped from day 16 at 7:05:59 to day 17 at 9:30, while the monotonic clock
    // moved only 6,000 ms; that is how a sleep looks. Day 17's 7:05 was missed, so with catch-up
    // on this tick renames the file written as "two".
    r = tickSession(session_, stamp(17, 9, 30, 0, 70'000), kEnglish);
    ASSERT_TRUE(r && r->entry);
    EXPECT_NE(r->entry->text.find(" (caught up)"), std::string::npos);
    EXPECT_EQ(session_.lastRename, (LocalDate{2026, 12, 17}));
    EXPECT_EQ(read(path("RPT261217.log")), "two");

    // Restarted later that day (LastRename read back): nothing more that day.
    write(input(), "three");
    // A fresh SessionModel with the same values and lastRename copied in, as a restart that read
    // LastRename back would have. Since lastRename is already day 17, the noon tick renames
    // nothing, though a new input exists and catch-up is on.
    SessionModel restarted(session_.values());
    restarted.lastRename = session_.lastRename;
    EXPECT_FALSE(tickSession(restarted, stamp(17, 12, 0, 0, 80'000), kEnglish));
}

// What the session keeps of each attempt as its last run, in the words every
// view shows, and the rename journal entry that makes a rename undoable.
TEST_F(RenameAttempt, lastRunSaysHowEachAttemptWentAndARenameIsJournalled)
{
    setJournalFolder(path("journal"));
    // setJournalFolder sets the folder for the whole process. The guard restores the empty value
    // when the test leaves, even when an ASSERT returns early.
    struct Restore {
        ~Restore() { setJournalFolder({}); }
    } restore;
    // The seconds are 42 on purpose: the journal keeps them, while lastRun is expected at 7:05:00.
    const LocalDateTime at{2026, 12, 16, 7, 5, 42};

    write(input(), "one");
    RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, at, kEnglish);
    // recordAttempt turns each result into session_.lastRun: the time to the minute, plus one text
    // per outcome.
    recordAttempt(session_, r);
    EXPECT_EQ(session_.lastRun, (LastRun{LocalDateTime{2026, 12, 16, 7, 5, 0}, "renamed to RPT261216.log"}));
    ASSERT_FALSE(r.journalId.empty());
    const auto journalled = RenameJournal(path("journal")).find(r.journalId);
    ASSERT_TRUE(journalled);
    EXPECT_EQ(journalled->oldPath, input());
    EXPECT_EQ(journalled->newPath, path("RPT261216.log"));
    EXPECT_EQ(journalled->when, at);
    // Size 3 is the length of "one". sameFile compares the journalled identity with facts read
    // from the renamed file now.
    EXPECT_EQ(journalled->identity.size, 3);
    EXPECT_TRUE(journalled->identity.sameFile(*fileFacts(path("RPT261216.log"))));

    write(input(), "two");
    // The day's name exists since the first rename, so this catch-up is a skip, not a failure.
    r = attemptRename(session_, RenameKind::CatchUp, kDate, at, kEnglish);
    recordAttempt(session_, r);
    EXPECT_EQ(session_.lastRun.result, "skipped: RPT261216.log is there already");

    // The same situation as a Timed attempt fails with error 58, and a failure is given no journal
    // id.
    r = attemptRename(session_, RenameKind::Timed, kDate, at, kEnglish);
    recordAttempt(session_, r);
    EXPECT_EQ(session_.lastRun.result, "failed: File already exists (error 58)");
    EXPECT_TRUE(session_.lastRun.failed());
    EXPECT_TRUE(r.journalId.empty());

    // In YYYYMMDD the day's name RPT20261216.log is free, so the catch-up renames the input
    // written as "two".
    edit([](SessionValues& v) { v.dateFormat = DateFormat::YYYYMMDD; });
    r = attemptRename(session_, RenameKind::CatchUp, kDate, at, kEnglish);
    recordAttempt(session_, r);
    EXPECT_EQ(session_.lastRun.result, "renamed to RPT20261216.log (caught up)");

    r = attemptRename(session_, RenameKind::Timed, kDate, at, kEnglish);
    recordAttempt(session_, r);
    // That catch-up took report.log away.
    EXPECT_EQ(session_.lastRun.result, "failed: report.log does not exist");

    // A preamble holding a folder step is refused as an unsafe name.
    edit([](SessionValues& v) { v.preamble = "../x"; });
    r = attemptRename(session_, RenameKind::Timed, kDate, at, kEnglish);
    recordAttempt(session_, r);
    EXPECT_EQ(session_.lastRun.result, "failed: unsafe new name");
}
