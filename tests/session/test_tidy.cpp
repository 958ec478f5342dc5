// Keeping the folder tidy, through the planner: which files are the session's
// own dated files, which of them the next run removes, what else it makes or
// warns of, and how --list and the next-run line show it.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "fakefilesystem.h"
#include "session/nextruntext.h"
#include "session/planner.h"
#include "session/tidycheck.h"
#include "settings/sessionlist.h"

using namespace stampel;

namespace {

// Default formats, passed to every call below; the summary test expects them to render the next
// rename as "Tue 10 Mar 2026 10:05 AM".
const LocaleFormats kEnglish;
// The next rename: 2026-03-10 at 10:05 AM.
const LocalDateTime kNow{2026, 3, 10, 9, 0, 0};
// The same day as kNow, so a removedOn record with this date counts against the day's removals,
// while one from an earlier day does not.
const LocalDate kToday{2026, 3, 10};

// The few session values the tests vary; session() fixes the rest. With these defaults the next
// rename's file is /data/P260310.log.
struct Config {
    std::string preamble = "P";
    std::string extension = "log";
    DateFormat format = DateFormat::YYMMDD;
    TidyValues tidy;
    std::string input = "/data/app.log";
};

// Builds a session that renames at 10:05 AM with catch-up off. With kNow at 9:00 the next rename
// is still today, so every plan below names P260310.log, or that name inside the archive folder.
SessionModel session(const Config& s, bool active = true)
{
    SessionValues v;
    v.inputFile = s.input;
    v.preamble = s.preamble;
    v.extension = s.extension;
    v.hourText = "10";
    v.minuteText = "05";
    v.amPmText = "AM";
    v.frequency = 0;
    v.catchUp = false;
    v.dateFormat = s.format;
    v.tidy = s.tidy;
    SessionModel m(v);
    // Set after construction. An inactive session's plan has no file actions, and the planner then
    // does not even list the folder.
    m.active = active;
    return m;
}

// A zero leaves that rule out: keep(3, 0) keeps by count alone and keep(0, 7) by days alone, as
// the keep cases show.
TidyValues keep(int count, int days)
{
    TidyValues t;
    t.keepCount = count;
    t.keepDays = days;
    return t;
}

// Cuts the fixed six-character "/data/" prefix without checking it, so every path compared must
// lie under /data. A file in the archive folder keeps its subfolder, as in "old/P260301.log".
std::vector<std::string> names(const std::vector<std::string>& paths)
{
    std::vector<std::string> out;
    for (const std::string& p : paths)
        out.push_back(p.substr(std::string("/data/").size()));
    return out;
}

// -- Whose files: the names that count, and those that never do ---------------

struct MatchCase {
    // Also serves as the gtest case name, through PrintTo and the instantiation's lambda, so it
    // may hold only letters, digits and underscores.
    const char* name;
    Config setup;
    std::vector<std::string> files;  // beside /data/app.log, or with a folder
    std::vector<std::string> removed;  // of those, what KeepDays=1 removes, oldest first
};

// Sets KeepDays=1 with no count, which removes each matching file dated before yesterday, so the
// removed list shows which names match. In yymmddIs2000To2099, P260308 and P000101 go, while
// P260309 (yesterday) and P991231 (a later date) stay.
Config with(const char* preamble, const char* extension = "log", DateFormat format = DateFormat::YYMMDD,
            const char* archive = "")
{
    Config s;
    s.preamble = preamble;
    s.extension = extension;
    s.format = format;
    s.tidy = keep(0, 1);
    s.tidy.archiveDir = archive;
    return s;
}

// clang-format off
const MatchCase kMatchCases[] = {
    {"starIsText", with("app*"), {"app*260301.log", "appX260301.log", "app260301.log", "app-260301.log"}, {"app*260301.log"}},
    {"questionMarkIsText", with("a?b"), {"a?b260301.log", "axb260301.log", "ab260301.log"}, {"a?b260301.log"}},
    {"bracketIsText", with("[x]"), {"[x]260301.log", "x260301.log", "[x]260301.log.gz"}, {"[x]260301.log"}},
    {"dotIsText", with("r.t"), {"r.t260301.log", "rxt260301.log", "r.t260301xlog"}, {"r.t260301.log"}},
    {"regexCharactersAreText", with("^a+(b)|{c}$"), {"^a+(b)|{c}$260301.log", "aab260301.log", "c260301.log"}, {"^a+(b)|{c}$260301.log"}},
    {"longerPreamblesAreOtherSessions", with("app"),
        {"app260301.log", "app-db260301.log", "appdb260301.log", "app2260301.log", "app1260301.log", "xapp260301.log"},
        {"app260301.log"}},
    {"counters", with("P"),
        {"P260301-2.log", "P260301-999.log", "P260301.log", "P260301-1.log", "P260301-02.log", "P260301-1000.log",
         "P260301-.log", "P260301-2-2.log", "P260301_2.log"},
        {"P260301.log", "P260301-2.log", "P260301-999.log"}},
    {"realDatesOnly", with("P"),
        {"P260230.log", "P261301.log", "P260300.log", "P250229.log", "P240229.log", "P26030.log", "P2603011.log", "P26-03-01.log"},
        {"P240229.log"}},
    {"yymmddIs2000To2099", with("P"), {"P000101.log", "P991231.log", "P260309.log", "P260308.log"}, {"P000101.log", "P260308.log"}},
    {"extensionExactly", with("P"), {"P260301.LOG", "P260301.log.gz", "P260301.txt", "P260301log", "P260301.lo", "P260301.log"}, {"P260301.log"}},
    {"noExtensionIsTxt", with("P", ""), {"P260301.txt", "P260301.", "P260301", "P260302.log"}, {"P260301.txt"}},
    {"longDate", with("P", "log", DateFormat::YYYYMMDD), {"P20260301.log", "P260301.log", "P2026-03-01.log", "P20260230.log"}, {"P20260301.log"}},
    {"isoDate", with("P", "log", DateFormat::YYYY_MM_DD), {"P2026-03-01.log", "P20260301.log", "P2026-3-01.log", "P2026-02-30.log"}, {"P2026-03-01.log"}},
    {"archiveFolderCounts", with("P", "log", DateFormat::YYMMDD, "old"),
        {"P260302.log", "old/P260301.log", "old/x/P260228.log", "other/P260227.log", "old/Q260226.log"},
        {"old/P260301.log", "P260302.log"}},
};
// clang-format on

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class WhoseFiles : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WhoseFiles, onlyTheSessionsOwnDatedFilesCount)
{
    const MatchCase& c = GetParam();
    // The second list makes those paths folders, so old/x and other exist in the archive case.
    // Their files are still not removed: the archive folder's subfolder and an unrelated folder
    // are not searched.
    test::FakeFileSystem fs({c.setup.input}, {"/data", "/data/old", "/data/old/x", "/data/other"});
    for (const std::string& f : c.files)
        fs.files.insert("/data/" + f);
    const SessionPlan plan = planSession(session(c.setup), kNow, kEnglish, fs);
    // Without a next rename there would be nothing to plan, and the remove list would prove
    // nothing.
    ASSERT_TRUE(plan.when);
    // Files are ordered oldest first by the date in the name, whatever their folder:
    // old/P260301.log comes before P260302.log.
    EXPECT_EQ(names(plan.files.remove), c.removed);
    // Trash is the mode when the session sets none.
    EXPECT_EQ(plan.files.removeTo, KeepMode::Trash);
}

INSTANTIATE_TEST_SUITE_P(Cases, WhoseFiles, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the three look-alikes would match by name, and the input is even the oldest of them.
// Still, only the plain file P260302.log is removed.
TEST(WhoseFiles, neverTheInputFileALinkOrAFolder)
{
    Config s = with("P");
    s.input = "/data/P260301.log";  // an input named like a dated file
    test::FakeFileSystem fs({s.input, "/data/P260302.log"});
    fs.links.insert("/data/P260303.log");
    fs.folders.insert("/data/P260304.log");
    const SessionPlan plan = planSession(session(s), kNow, kEnglish, fs);
    EXPECT_EQ(names(plan.files.remove), std::vector<std::string>{"P260302.log"});
}

// -- Which go: counts, days, both, and the day's limit --------------------------

struct KeepCase {
    const char* name;
    TidyValues tidy;
    std::vector<std::string> files;
    std::vector<std::string> removed;  // oldest first
};

// clang-format off
const KeepCase kKeepCases[] = {
    // The next rename's file (P260310.log) counts among the newest.
    {"countKeepsTheNewest", keep(3, 0), {"P260305.log", "P260306.log", "P260307.log", "P260308.log"}, {"P260305.log", "P260306.log"}},
    {"countAtItsNumberRemovesNothing", keep(3, 0), {"P260307.log", "P260308.log"}, {}},
    {"countOrdersCountersWithinADay", keep(3, 0), {"P260308-3.log", "P260308.log", "P260309.log", "P260308-2.log"}, {"P260308.log", "P260308-2.log"}},
    {"daysKeepTheBoundaryDay", keep(0, 7), {"P260302.log", "P260303.log", "P260304.log"}, {"P260302.log"}},
    {"oneDayKeepsYesterday", keep(0, 1), {"P260308.log", "P260309.log"}, {"P260308.log"}},
    {"daysAcrossAYearEnd", keep(0, 69), {"P251230.log", "P251231.log", "P260101.log"}, {"P251230.log"}},
    {"laterDatesAreKeptByDays", keep(0, 1), {"P260311.log", "P270101.log"}, {}},
    {"bothEitherMayRemove", keep(5, 3), {"P260301.log", "P260305.log", "P260306.log", "P260307.log", "P260308.log", "P260309.log"},
        {"P260301.log", "P260305.log", "P260306.log"}},
    {"bothCountTheStricter", keep(2, 30), {"P260301.log", "P260305.log", "P260309.log"}, {"P260301.log", "P260305.log"}},
    {"theNewFileIsNeverRemoved", keep(1, 0), {"P260309.log", "P260320.log"}, {"P260309.log"}},
};
// clang-format on

void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << c.name;
}

class WhichGo : public ::testing::TestWithParam<KeepCase> {};

TEST_P(WhichGo, oldestFirstByTheDateInTheName)
{
    const KeepCase& c = GetParam();
    // Uses the default preamble P, extension log and YYMMDD format, so only the keep rules change
    // from case to case.
    Config s;
    s.tidy = c.tidy;
    test::FakeFileSystem fs({s.input});
    for (const std::string& f : c.files)
        fs.files.insert("/data/" + f);
    const SessionPlan plan = planSession(session(s), kNow, kEnglish, fs);
    EXPECT_EQ(plan.newPath, "/data/P260310.log");
    // With count 3, the new file P260310.log takes one of the three places. Of the four files
    // dated 05 to 08, only 08 and 07 are kept, so 05 and 06 go. By days, keep(0, 7) keeps 03 and
    // later, so only 02 goes.
    EXPECT_EQ(names(plan.files.remove), c.removed);
    // Every case stays under the day's limit, so nothing waits for another day.
    EXPECT_EQ(plan.files.waiting, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WhichGo, ::testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With a count of 1 the new file fills the only place, so all 130 files dated 2026-03-01 may go.
// One day removes at most 100 of them.
TEST(WhichGo, aDayRemovesAtMostAHundredAndCountsTheRest)
{
    Config s;
    s.tidy = keep(1, 0);
    test::FakeFileSystem fs({s.input});
    // The first file has no counter; the rest run -2 up to -130: P260301.log, P260301-2.log, …,
    // P260301-130.log.
    for (int counter = 1; counter <= 130; ++counter)
        fs.files.insert("/data/P260301" + (counter > 1 ? "-" + std::to_string(counter) : std::string()) +
                        ".log");
    SessionModel m = session(s);
    SessionPlan plan = planSession(m, kNow, kEnglish, fs);
    EXPECT_EQ(plan.files.remove.size(), 100u);
    // Within a day, the file without a counter is the oldest, followed by the counters in rising
    // order.
    EXPECT_EQ(plan.files.remove.front(), "/data/P260301.log");
    EXPECT_EQ(plan.files.waiting, 30);

    // Forty already removed today leave 100 − 40 = 60 for this run, and 130 − 60 = 70 wait.
    m.removedOn = {kToday, 40};
    plan = planSession(m, kNow, kEnglish, fs);
    EXPECT_EQ(plan.files.remove.size(), 60u);
    EXPECT_EQ(plan.files.waiting, 70);
    // A record from yesterday no longer counts, so the full 100 are allowed again.
    m.removedOn = {{2026, 3, 9}, 100};
    EXPECT_EQ(planSession(m, kNow, kEnglish, fs).files.remove.size(), 100u);
}

// -- What else the next run does, and the warnings before it -------------------

TEST(FilePreview, onlyAnActiveSessionWithANextRenameLooksFurther)
{
    Config s;
    s.tidy = keep(1, 0);
    test::FakeFileSystem fs({s.input, "/data/P260301.log"});
    // One appending writer holds the input. Only the active plan below warns of it.
    fs.writers[s.input] = {OpenWriter{42, "sh", true}};
    EXPECT_TRUE(planSession(session(s, false), kNow, kEnglish, fs).files.empty());
    // Zero listings shows the inactive plan did not read the folder at all.
    EXPECT_EQ(fs.listings, 0);
    const SessionPlan active = planSession(session(s, true), kNow, kEnglish, fs);
    EXPECT_EQ(names(active.files.remove), std::vector<std::string>{"P260301.log"});
    EXPECT_TRUE(active.has(Warning::InputOpen));
}

// The folder lacks /data/app.log, so the rename will fail and P260310.log will not exist. With a
// count of 1 that file is therefore not counted: P260302.log keeps the one place and only
// P260301.log goes. Counting the new file would have removed both.
TEST(FilePreview, aRenameThatWillFailStillRemovesWithoutCountingItsFile)
{
    Config s;
    s.tidy = keep(1, 0);
    s.tidy.createNew = true;
    test::FakeFileSystem fs({"/data/P260301.log", "/data/P260302.log"});
    const SessionPlan plan = planSession(session(s), kNow, kEnglish, fs);
    EXPECT_TRUE(plan.has(Warning::InputMissing));
    EXPECT_EQ(names(plan.files.remove), std::vector<std::string>{"P260301.log"});
    // No fresh input file is planned either, since none was renamed away.
    EXPECT_EQ(plan.files.makeInput, "");
}

TEST(FilePreview, aFileStillOpenIsNamedBeforeTheMinute)
{
    Config s;
    test::FakeFileSystem fs({s.input});
    fs.writers[s.input] = {OpenWriter{4242, "bash", true}, OpenWriter{4243, "sleep", true}};
    SessionPlan plan = planSession(session(s), kNow, kEnglish, fs);
    // Without a whenOpen choice the plan only warns, naming each writer as "PID n (name)" in the
    // order they are held.
    EXPECT_EQ(warningsText(plan), "input file still open by PID 4242 (bash), PID 4243 (sleep)");
    EXPECT_FALSE(plan.files.copyTruncate);

    // Copy then truncate follows a program that appends, and warns of one that does not.
    s.tidy.whenOpen = WhenOpen::CopyTruncate;
    plan = planSession(session(s), kNow, kEnglish, fs);
    EXPECT_TRUE(plan.warnings.empty());
    EXPECT_TRUE(plan.files.copyTruncate);
    // One writer that does not append is enough to drop copy then truncate for all of them, and
    // the warning then names both writers.
    fs.writers[s.input][1].appends = false;
    plan = planSession(session(s), kNow, kEnglish, fs);
    EXPECT_FALSE(plan.files.copyTruncate);
    EXPECT_EQ(warningsText(plan), "input file open without appending by PID 4242 (bash), PID 4243 (sleep)");

    // Nobody holds it: nothing to say.
    fs.writers.clear();
    EXPECT_TRUE(planSession(session(s), kNow, kEnglish, fs).warnings.empty());
}

TEST(FilePreview, archiveFolderAndFreshInputFile)
{
    Config s;
    // The trailing slash is dropped from the folder to make, as makeFolder shows.
    s.tidy.archiveDir = "old/2026/";
    s.tidy.createNew = true;
    test::FakeFileSystem fs({s.input});
    SessionPlan plan = planSession(session(s), kNow, kEnglish, fs);
    EXPECT_EQ(plan.newPath, "/data/old/2026/P260310.log");
    // With createArchiveDir off, a missing folder is only warned of.
    EXPECT_EQ(warningsText(plan), "archive folder missing");
    EXPECT_EQ(plan.files.makeInput, "");  // the rename will fail

    // Once allowed to make the folder, the plan names it along with a fresh input file, and the
    // warning goes away.
    s.tidy.createArchiveDir = true;
    plan = planSession(session(s), kNow, kEnglish, fs);
    EXPECT_TRUE(plan.warnings.empty());
    EXPECT_EQ(plan.files.makeFolder, "/data/old/2026");
    EXPECT_EQ(plan.files.makeInput, s.input);

    fs.folders.insert("/data/old/2026");
    plan = planSession(session(s), kNow, kEnglish, fs);
    // An existing folder needs nothing made.
    EXPECT_EQ(plan.files.makeFolder, "");
    // A file where the folder should be is no folder, made or not.
    fs.folders.clear();
    fs.files.insert("/data/old/2026");
    // Even with createArchiveDir on, the plan warns instead of planning to make a folder over the
    // file.
    EXPECT_TRUE(planSession(session(s), kNow, kEnglish, fs).has(Warning::ArchiveMissing));
}

TEST(FilePreview, archiveFolderIsCheckedLikeThePreamble)
{
    // Absolute paths, parent references, a leading "./", empty parts, backslashes, a drive-like
    // "C:" and a bare "/" are each refused, both at activation and in the plan.
    for (const char* bad : {"/abs", "..", "a/../b", "./a", "a//b", "a\\b", "C:x", "/"}) {
        Config s;
        s.tidy.archiveDir = bad;
        const SessionModel m = session(s);
        ASSERT_TRUE(m.nameProblem()) << bad;
        EXPECT_EQ(activationRefusal(m, true), Refusal::UnsafeName) << bad;
        EXPECT_TRUE(planSession(m, kNow, kEnglish, test::FakeFileSystem({s.input})).has(Warning::UnsafeName))
            << bad;
    }
    // A trailing slash is accepted, and "..a" and "a.b" are plain names, not parent references.
    for (const char* good : {"old", "old/", "a/b", "a.b", "..a"}) {
        Config s;
        s.tidy.archiveDir = good;
        EXPECT_FALSE(session(s).nameProblem()) << good;
    }
}

// With an empty preamble and a keep rule, only the date would tell the session's files apart, so
// 260301.log would match. The plan removes nothing instead.
TEST(FilePreview, noPreambleIsRefusedAtActivateAndWarned)
{
    Config s;
    s.preamble = "";
    s.tidy = keep(0, 5);
    const SessionModel m = session(s);
    // Refused when the second argument is true but not when it is false, so the refusal depends on
    // that flag.
    EXPECT_EQ(activationRefusal(m, true), Refusal::NoPreambleToKeep);
    EXPECT_EQ(activationRefusal(m, false), std::nullopt);
    EXPECT_NE(refusalMessage(Refusal::NoPreambleToKeep, m).english().find("preamble"), std::string::npos);
    test::FakeFileSystem fs({s.input, "/data/260301.log"});
    const SessionPlan plan = planSession(m, kNow, kEnglish, fs);
    EXPECT_EQ(warningsText(plan), "no preamble to tell old files by");
    EXPECT_TRUE(plan.files.remove.empty());
    // Without KeepCount or KeepDays an empty preamble is as it always was.
    s.tidy = {};
    EXPECT_EQ(activationRefusal(session(s), true), std::nullopt);
}

// tidyFindings checks the choices without any plan. It returns one finding per problem in the
// order shown, giving the archive folder's full path.
TEST(TidyFindings, checkNamesWhatTheChoicesLack)
{
    Config s;
    s.preamble = "";
    s.tidy = keep(0, 5);
    s.tidy.keepMode = KeepMode::Delete;
    s.tidy.archiveDir = "old";
    s.tidy.whenOpen = WhenOpen::CopyTruncate;
    test::FakeFileSystem fs({s.input});
    // The third value is the appends flag. It is false here, so copy then truncate cannot follow
    // this writer.
    fs.writers[s.input] = {OpenWriter{7, "dd", false}};
    EXPECT_EQ(
        englishTexts(tidyFindings(session(s), fs)),
        (std::vector<std::string>{"no preamble to tell old files by", "archive folder missing: /data/old",
                                  "input file open without appending by PID 7 (dd)"}));
    // Fixing each problem clears its finding. A missing archive folder stops being a problem once
    // the session may make it.
    s.preamble = "P";
    s.tidy.createArchiveDir = true;
    fs.writers[s.input][0].appends = true;
    EXPECT_TRUE(tidyFindings(session(s), fs).empty());
    // A file where the folder should be is still reported, with a different text, even though the
    // session may make folders.
    fs.files.insert("/data/old");
    EXPECT_EQ(englishTexts(tidyFindings(session(s), fs)),
              std::vector<std::string>{"archive folder is not a folder: /data/old"});
}

// -- How the views show it -----------------------------------------------------

TEST(FilePreview, theLineTheTooltipAndList)
{
    Config s;
    // Count 2, with the new file P260310.log among the newest, keeps P260303.log and removes
    // P260301.log and P260302.log.
    s.tidy = keep(2, 0);
    s.tidy.createNew = true;
    test::FakeFileSystem fs({s.input, "/data/P260301.log", "/data/P260302.log", "/data/P260303.log"});
    const SessionPlan plan = planSession(session(s), kNow, kEnglish, fs);
    EXPECT_EQ(planSummary(plan, kEnglish),
              "Next: Tue 10 Mar 2026 10:05 AM \u2192 P260310.log, then 2 old files to the Trash");
    // The fresh input file comes first, then each removal, oldest first.
    EXPECT_EQ(filePreviewLines(plan),
              (std::vector<std::string>{"Makes a new empty /data/app.log", "To the Trash: /data/P260301.log",
                                        "To the Trash: /data/P260302.log"}));
    // Each removal gets one row: the session number with ".remove", the mode, the next rename's
    // time, the path, and an empty last field after the final tab.
    EXPECT_EQ(sessionRemovalLines(3, plan),
              "3.remove\ttrash\t2026-03-10 10:05\t/data/P260301.log\t\n"
              "3.remove\ttrash\t2026-03-10 10:05\t/data/P260302.log\t\n");

    s.tidy.keepMode = KeepMode::Delete;
    SessionModel m = session(s);
    SessionPlan deleting = planSession(m, kNow, kEnglish, fs);
    EXPECT_EQ(filePreviewNote(deleting), "then 2 old files deleted");
    // "1.remove\tdelete\t" is exactly sixteen characters, so this checks only the session number
    // and mode columns.
    EXPECT_EQ(sessionRemovalLines(1, deleting).substr(0, 16), "1.remove\tdelete\t");
    // An inactive session lists none.
    m.active = false;
    EXPECT_EQ(sessionRemovalLines(1, planSession(m, kNow, kEnglish, fs)), "");
}

TEST(FilePreview, listPutsRemovalsAfterTheirSession)
{
    SessionSettings tidy;
    tidy.inputFile = "/data/app.log";
    tidy.preamble = "P";
    tidy.fileExtension = "log";
    tidy.hour = 9;  // 10
    tidy.min = "05";
    tidy.active = true;
    tidy.tidy = keep(1, 0);
    // The same session without keep rules, which gets no removal rows.
    SessionSettings plain = tidy;
    plain.tidy = {};
    test::FakeFileSystem fs({"/data/app.log", "/data/P260301.log"});
    // The header comes first, and each removal row directly follows its own session's row.
    EXPECT_EQ(listSessions({tidy, plain}, kNow, kEnglish, fs).text,
              "session\tstate\tnext rename\tnew name\tnote\tlast run\tlast result\n"
              "1\tactive\t2026-03-10 10:05\t/data/P260310.log\t\t-\t-\n"
              "1.remove\ttrash\t2026-03-10 10:05\t/data/P260301.log\t\n"
              "2\tactive\t2026-03-10 10:05\t/data/P260310.log\t\t-\t-\n");
    // With more renames listed, the removals follow them all, for the next one.
    const std::string more = listSessions({tidy}, kNow, kEnglish, fs, 2).text;
    // Skips the header line. The removal row carries the first rename's time even though it
    // follows the second rename's row.
    EXPECT_EQ(more.substr(more.find('\n') + 1),
              "1\tactive\t2026-03-10 10:05\t/data/P260310.log\t\t-\t-\n"
              "1\tactive\t2026-03-11 10:05\t/data/P260311.log\t\t-\t-\n"
              "1.remove\ttrash\t2026-03-10 10:05\t/data/P260301.log\t\n");
}

}  // namespace
