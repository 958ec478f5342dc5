// Saving and loading the sessions of a settings file.

#include "settings/stjformat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/calendar.h"
#include "settings/profile.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>

#include "test_profile_support.h"

namespace stampel {
namespace {

using settings_test::crlf;
using settings_test::readBytes;
using settings_test::TempFolder;
using settings_test::writeBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Records what the reader does to the windows, one text per call.
class RecordingTarget : public SettingsLoadTarget {
public:
    // Every load test compares this whole vector, so it fixes both which target methods the loader
    // calls and the order it calls them in.
    std::vector<std::string> calls;

    // Each load, even one that fails or finds no file, starts with this call, which is why every
    // expected sequence begins with "close".
    void closeAllSessions() override { calls.push_back("close"); }
    void setWindowState(int state) override { calls.push_back("state " + std::to_string(state)); }
    void openSession() override { calls.push_back("open"); }
    void setInputFile(const std::string& v) override { calls.push_back("input " + v); }
    void setFileExtension(const std::string& v) override { calls.push_back("ext " + v); }
    void setPreamble(const std::string& v) override { calls.push_back("preamble " + v); }
    void setHourIndex(int index) override { calls.push_back("hour " + std::to_string(index)); }
    void setMin(const std::string& v) override { calls.push_back("min " + v); }
    void setAmPmIndex(int index) override { calls.push_back("ampm " + std::to_string(index)); }
    void setFrequencyIndex(int index) override { calls.push_back("freq " + std::to_string(index)); }
    void setCatchUp(bool on) override { calls.push_back(on ? "catchup 1" : "catchup 0"); }
    // For a LastRename value the reader refuses, the tests expect nothing after "last ", so the
    // date it then passes must print as empty text.
    void setLastRename(const LocalDate& d) override { calls.push_back("last " + isoDateText(d)); }
    void setDateFormat(int f) override { calls.push_back("datefmt " + std::to_string(f)); }
    void setOnCollision(int c) override { calls.push_back("collision " + std::to_string(c)); }
    // The result is joined after one space, so a stored result that starts with a blank gives two
    // spaces, as in "07:05  renamed".
    void setLastRun(const std::optional<LocalDateTime>& when, const std::string& result) override
    {
        // The loader calls this only for a session whose LastRun parses, so sessionCalls leaves it
        // out and tests that need it look for a "run " entry on their own.
        calls.push_back("run " + (when ? isoMinuteText(*when) : std::string("none")) + " " + result);
    }
};

// The calls that open and fill one session window with s.
std::vector<std::string> sessionCalls(const SessionSettings& s)
{
    // The twelve texts a session yields, in the order the loader reads the keys. Activation is
    // missing because it is reported through the flags vector, not through the target.
    return {"open",
            "input " + s.inputFile,
            "ext " + s.fileExtension,
            "preamble " + s.preamble,
            "hour " + std::to_string(s.hour),
            "min " + s.min,
            "ampm " + std::to_string(s.amPm),
            "freq " + std::to_string(s.frequency),
            s.catchUp ? "catchup 1" : "catchup 0",
            "last " + isoDateText(s.lastRename),
            "datefmt " + std::to_string(s.dateFormat),
            "collision " + std::to_string(s.onCollision)};
}

// Flattens the parts in the order given. Tests use it to build the full expected call list, e.g.
// {"close", "state 0"} followed by each session's twelve texts.
std::vector<std::string> concat(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Leaves catchUp, lastRename, dateFormat and onCollision at their SessionSettings defaults.
// kExampleLines shows how those defaults are written: CatchUp=0, an empty LastRename, DateFormat=0
// and OnCollision=0.
SessionSettings session(std::string input, std::string ext, std::string preamble, int hour, std::string min,
                        int amPm, int frequency, bool active)
{
    SessionSettings s;
    s.inputFile = std::move(input);
    s.fileExtension = std::move(ext);
    s.preamble = std::move(preamble);
    s.hour = hour;
    s.min = std::move(min);
    s.amPm = amPm;
    s.frequency = frequency;
    s.active = active;
    return s;
}

// The same with the keys that came later.
SessionSettings session(std::string input, std::string ext, std::string preamble, int hour, std::string min,
                        int amPm, int frequency, bool active, bool catchUp, LocalDate lastRename,
                        int dateFormat, int onCollision)
{
    // Builds the older fields through the first overload, then overwrites only the four later
    // ones.
    SessionSettings s = session(std::move(input), std::move(ext), std::move(preamble), hour, std::move(min),
                                amPm, frequency, active);
    s.catchUp = catchUp;
    s.lastRename = lastRename;
    s.dateFormat = dateFormat;
    s.onCollision = onCollision;
    return s;
}

// Daily at 7:30 PM, active; Mondays at 12:05 AM, idle.
const std::vector<SessionSettings> kExampleSessions = {
    session("C:\\Export\\daily.txt", "csv", "EXP", 6, "30", 1, 0, true),
    session("D:\\Logs\\server.log", "log", "SRV", 11, "05", 0, 2, false),
};

// The exact lines saved for kExampleSessions with window state 0. The [Stampel] section comes
// first, then one section per session with the keys in a fixed order. Indexes matter later:
// Session1's OnCollision is at 15 and [Session2] is at 16.
const std::vector<std::string> kExampleLines = {
    "[Stampel]",
    "NumSessions=2",
    "WindowState=0",
    "[Session1]",
    "InputFile=C:\\Export\\daily.txt",
    "FileExtension=csv",
    "Preamble=EXP",
    "Hour=6",
    "Min=30",
    "AmPm=1",
    "Frequency=0",
    "AutoActivate=1",
    "CatchUp=0",
    "LastRename=",
    "DateFormat=0",
    "OnCollision=0",
    "[Session2]",
    "InputFile=D:\\Logs\\server.log",
    "FileExtension=log",
    "Preamble=SRV",
    "Hour=11",
    "Min=05",
    "AmPm=0",
    "Frequency=2",
    "AutoActivate=0",
    "CatchUp=0",
    "LastRename=",
    "DateFormat=0",
    "OnCollision=0",
};

// Each test gets a new temporary folder and recording target, so no file or call record carries
// over between tests.
class StjFile : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("sessions.stj");
    RecordingTarget target;
    // The shown loads resize this to the number of windows opened plus two. Slot k becomes 1 only
    // when session k was read whole with AutoActivate=1, while slot 0 and the last slot stay 0. A
    // load that opens no session window leaves it as it was.
    std::vector<int> flags{0, 0};

    // Returns nullopt on success, or the error that stopped the load.
    std::optional<Error> load() { return loadSettingsFile(path, target, flags); }
};

// ---------------------------------------------------------------- saving and loading

TEST_F(StjFile, twoSessionsWriteExactlyTheseLines)
{
    // Saving writes these lines with CRLF ends. Both sessions' AutoActivate values come from their
    // active field.
    ASSERT_EQ(saveSettingsFile(path, 0, kExampleSessions), std::nullopt);
    EXPECT_EQ(readBytes(path), crlf(kExampleLines));
}

TEST_F(StjFile, twoSessionsReadBackWithTheirActivationMarks)
{
    writeBytes(path, crlf(kExampleLines));
    ASSERT_EQ(load(), std::nullopt);
    // The window state is applied right after closing and before any session opens.
    EXPECT_EQ(
        target.calls,
        concat({{"close", "state 0"}, sessionCalls(kExampleSessions[0]), sessionCalls(kExampleSessions[1])}));
    // Two sessions give four slots: Session1 is active, so slot 1 is 1; Session2 is idle, so slot
    // 2 is 0; slots 0 and 3 are 0.
    EXPECT_THAT(flags, ElementsAre(0, 1, 0, 0));
}

TEST_F(StjFile, savingFewerSessionsLeavesTheRestUntouched)
{
    auto three = kExampleSessions;
    three.push_back(session("E:\\third.dat", "dat", "THR", 2, "15", 1, 7, true));
    // Writes three sessions with window state 2, so a Session3 section exists for the second save
    // to leave behind.
    ASSERT_EQ(saveSettingsFile(path, 2, three), std::nullopt);
    const std::string before = readBytes(path);
    // Everything from [Session3] to the end of the file, which the next save must not alter.
    const std::string session3 = before.substr(before.find("[Session3]"));

    auto two = kExampleSessions;
    two[0].preamble = "NEW";
    // Saving two sessions rewrites the count, the window state and the first two sections only.
    ASSERT_EQ(saveSettingsFile(path, 0, two), std::nullopt);
    const std::string after = readBytes(path);
    ASSERT_NE(after.find("[Session3]"), std::string::npos);
    EXPECT_EQ(after.substr(after.find("[Session3]")), session3);
    EXPECT_NE(after.find("\r\nNumSessions=2\r\nWindowState=0\r\n"), std::string::npos);
    EXPECT_NE(after.find("\r\nPreamble=NEW\r\n"), std::string::npos);

    // The leftover Session3 lies beyond NumSessions=2, so the load opens just two windows and
    // sizes the flags for two.
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_EQ(target.calls, concat({{"close", "state 0"}, sessionCalls(two[0]), sessionCalls(two[1])}));
    EXPECT_THAT(flags, ElementsAre(0, 1, 0, 0));
}

TEST_F(StjFile, savingKeepsWhateverElseTheFileHolds)
{
    // A comment line, a session section before [Stampel], keys the format does not define, blank
    // lines and a foreign section, all of which saving must keep.
    writeBytes(path,
               crlf({"; my sessions", "[Session1]", "Note=keep me", "Hour=3", "", "[Stampel]", "Version=7",
                     "NumSessions=5", "", "[Other]", "A=b"}));
    // Window state 1 with one session. The expected bytes show the update rules: an existing key
    // is rewritten in place (Hour=3 becomes Hour=11); missing keys are appended in the standard
    // order after the section's last key but before its trailing blank line; Version, the comment
    // and [Other] are kept as they were.
    ASSERT_EQ(saveSettingsFile(path, 1, {kExampleSessions[1]}), std::nullopt);
    EXPECT_EQ(readBytes(path),
              crlf({"; my sessions",
                    "[Session1]",
                    "Note=keep me",
                    "Hour=11",
                    "InputFile=D:\\Logs\\server.log",
                    "FileExtension=log",
                    "Preamble=SRV",
                    "Min=05",
                    "AmPm=0",
                    "Frequency=2",
                    "AutoActivate=0",
                    "CatchUp=0",
                    "LastRename=",
                    "DateFormat=0",
                    "OnCollision=0",
                    "",
                    "[Stampel]",
                    "Version=7",
                    "NumSessions=1",
                    "WindowState=1",
                    "",
                    "[Other]",
                    "A=b"}));
}

TEST_F(StjFile, noSessionsWritesNoSessionSectionAndReadsAsOneEmptyWindow)
{
    ASSERT_EQ(saveSettingsFile(path, 0, {}), std::nullopt);
    // With no sessions, only the application section is written, and it holds just the count and
    // window state.
    EXPECT_EQ(readBytes(path), crlf({"[Stampel]", "NumSessions=0", "WindowState=0"}));

    // Nonzero flags show that a load which opens no session window leaves the vector alone.
    flags = {5, 6};
    ASSERT_EQ(load(), std::nullopt);
    // A count of 0 still opens one empty window, so the program always has a window to show.
    EXPECT_THAT(target.calls, ElementsAre("close", "state 0", "open"));
    EXPECT_THAT(flags, ElementsAre(5, 6));  // not touched
}

TEST_F(StjFile, missingFileOpensOneEmptyWindowWithoutError)
{
    // A file that does not exist is no error and loads like a count of 0.
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("close", "state 0", "open"));
    EXPECT_THAT(flags, ElementsAre(0, 0));
}

TEST_F(StjFile, minusOneSessionsOpensNoWindow)
{
    // A count of -1 is the one value that opens no window at all, yet the window state is still
    // applied.
    writeBytes(path, crlf({"[Stampel]", "NumSessions=-1", "WindowState=2"}));
    flags = {5, 6};
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("close", "state 2"));
    EXPECT_THAT(flags, ElementsAre(5, 6));
}

TEST_F(StjFile, missingSectionAndKeysReadAsDefaults)
{
    // NumSessions=3 with no [Session3] section: that session still opens with every key at its
    // default. Session2 has a Min key present but empty.
    writeBytes(path,
               crlf({"[Stampel]", "NumSessions=3", "[Session1]", "AutoActivate=1", "[Session2]",
                     "Min=", "AutoActivate=1"}));
    ASSERT_EQ(load(), std::nullopt);
    // An absent Min key reads as the text "Min", while a present empty one reads as empty text.
    // Absent strings read as empty and absent numbers as 0.
    const SessionSettings defaults = session("", "", "", 0, "Min", 0, 0, false);
    SessionSettings emptyMin = defaults;
    emptyMin.min = "";
    EXPECT_EQ(
        target.calls,
        concat(
            {{"close", "state 0"}, sessionCalls(defaults), sessionCalls(emptyMin), sessionCalls(defaults)}));
    // Sessions 1 and 2 ask to be active and are read whole, so slots 1 and 2 are 1. The third,
    // default session gets 0.
    EXPECT_THAT(flags, ElementsAre(0, 1, 1, 0, 0));
}

TEST_F(StjFile, sessionsRoundTripThroughTheFile)
{
    // The values cover blanks at either end, both quote kinds, '=' and ';', a tab, multibyte
    // UTF-8, an empty Min, and dates in the later keys. Each must survive a save followed by a
    // load.
    const std::vector<SessionSettings> sessions = {
        session("/home/me/report.txt", "", "", -1, "Min", -1, -1, false),  // nothing chosen
        session("C:\\a b\\\"odd\".txt", "x", "EXP ", 0, "55", 1, 7, true),
        session(" lead", "'q'", "\"both\"", 11, "7", 0, 1, false),
        session("Caf\xC3\xA9 \xE2\x82\xAC.txt", "\t", "a=b;c", 3, "", 1, 4, true),
        session("/srv/r.log", "log", "R", 6, "30", 0, 8, true, true, {2026, 12, 16}, 2, 1),
        session("/srv/s.log", "log", "S", 6, "30", 1, 9, false, false, {2000, 2, 29}, 1, 0),
    };
    // Window state 1 is saved here and read back as "state 1".
    ASSERT_EQ(saveSettingsFile(path, 1, sessions), std::nullopt);
    ASSERT_EQ(load(), std::nullopt);

    std::vector<std::vector<std::string>> expected = {{"close", "state 1"}};
    for (const auto& s : sessions)
        expected.push_back(sessionCalls(s));
    EXPECT_EQ(target.calls, concat(expected));
    // The active fields of the six sessions are false, true, false, true, true, false, and they
    // land in slots 1 to 6.
    EXPECT_THAT(flags, ElementsAre(0, 0, 1, 0, 1, 1, 0, 0));
}

TEST_F(StjFile, lastRunIsWrittenAfterOnCollisionOnlyWhereThereIsOneOrWasOne)
{
    std::vector<SessionSettings> sessions = kExampleSessions;
    // Gives the first session a last run. Its result starts with a blank, and the written form
    // must keep that blank.
    sessions[0].lastRun = LocalDateTime{2026, 12, 16, 7, 5, 0};
    sessions[0].lastResult = " renamed to EXP261216.csv";  // a blank at an end is kept
    ASSERT_EQ(saveSettingsFile(path, 0, sessions), std::nullopt);
    auto expected = kExampleLines;
    // Index 16 is just after Session1's OnCollision and before [Session2], so the two keys follow
    // OnCollision. The minute is written zero-padded and the result is quoted, because values are
    // trimmed when read.
    expected.insert(expected.begin() + 16,
                    {"LastRun=2026-12-16 07:05", "LastResult=\" renamed to EXP261216.csv\""});
    EXPECT_EQ(readBytes(path), crlf(expected));

    ASSERT_EQ(load(), std::nullopt);
    EXPECT_THAT(target.calls,
                ::testing::Contains(std::string("run 2026-12-16 07:05  renamed to EXP261216.csv")));
    // Session2 has no last run, so exactly one run call is made.
    EXPECT_EQ(std::count_if(target.calls.begin(), target.calls.end(),
                            [](const std::string& c) { return c.rfind("run ", 0) == 0; }),
              1);

    // A section that has the keys keeps them, emptied, when the session has no last run.
    sessions[0].lastRun.reset();
    // The section now holds both keys, so they are rewritten with empty values rather than
    // removed.
    ASSERT_EQ(saveSettingsFile(path, 0, sessions), std::nullopt);
    expected[16] = "LastRun=";
    expected[17] = "LastResult=";
    EXPECT_EQ(readBytes(path), crlf(expected));

    // A file without them is written back byte for byte.
    writeBytes(path, crlf(kExampleLines));
    // Sessions without a last run add no LastRun or LastResult key to a file that lacks them, so
    // the example file comes back identical.
    ASSERT_EQ(saveSettingsFile(path, 0, kExampleSessions), std::nullopt);
    EXPECT_EQ(readBytes(path), crlf(kExampleLines));
}

TEST_F(StjFile, lastRunReadsOnlyAsADateAndMinute)
{
    // Only a valid calendar date followed by a zero-padded 24-hour "HH:MM" is read, with blanks
    // around the value trimmed. Hour 24, an unpadded hour, a bare date, 30 February and an empty
    // value give no setLastRun call at all. An empty expected text marks those cases.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-12-16 07:05", "run 2026-12-16 07:05 failed: x"},
        {" 2026-12-16 23:59 ", "run 2026-12-16 23:59 failed: x"},
        {"2026-12-16 24:00", ""},
        {"2026-12-16 7:05", ""},
        {"2026-12-16", ""},
        {"2026-02-30 07:05", ""},
        {"", ""},
    };
    for (const auto& [stored, call] : cases) {
        writeBytes(path,
                   crlf({"[Stampel]", "NumSessions=1", "[Session1]", std::string("LastRun=") + stored,
                         "LastResult=failed: x"}));
        // The target is reused across cases, so its record is cleared before each load.
        target.calls.clear();
        ASSERT_EQ(load(), std::nullopt) << stored;
        const bool called = std::any_of(target.calls.begin(), target.calls.end(),
                                        [](const std::string& c) { return c.rfind("run ", 0) == 0; });
        // A case expects a run call exactly when its expected text is not empty.
        EXPECT_EQ(called, *call != '\0') << stored;
        if (*call) {
            EXPECT_THAT(target.calls, ::testing::Contains(std::string(call))) << stored;
        }
    }
}

TEST_F(StjFile, lastRenameReadsOnlyAsAWholeDate)
{
    // After trimming and unquoting, only a real "YYYY-MM-DD" date is read. 2024-02-29 is a leap
    // day and 2023-02-29 is not. A 13th month, unpadded fields, a two-digit year, trailing text,
    // words, an empty value and year 0000 all read as the empty date.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-12-16", "2026-12-16"},
        {" 2024-02-29 ", "2024-02-29"},
        {"\"2026-01-01\"", "2026-01-01"},
        {"2023-02-29", ""},
        {"2026-13-01", ""},
        {"2026-1-5", ""},
        {"26-12-16", ""},
        {"2026-12-16x", ""},
        {"yesterday", ""},
        {"", ""},
        {"0000-01-01", ""},
    };
    for (const auto& [stored, read] : cases) {
        writeBytes(path,
                   crlf({"[Stampel]", "NumSessions=1", "[Session1]", std::string("LastRename=") + stored}));
        target.calls.clear();
        ASSERT_EQ(load(), std::nullopt) << stored;
        // A refused value still produces the call, with empty text, so the window's date is
        // cleared rather than kept.
        EXPECT_THAT(target.calls, ::testing::Contains(std::string("last ") + read)) << stored;
    }
}

TEST_F(StjFile, storedValuesAreTrimmedUnquotedCutAndMatchedWithoutCase)
{
    // Section and key names differ in case from the saved form. Values have spaces around '=', a
    // trailing blank, a tab, double quotes and single quotes, which must all be stripped.
    writeBytes(path,
               crlf({"[STAMPEL]", "numsessions = 1 ", "[session1]", "INPUTFILE=\"C:\\My Files\\a.txt\"",
                     "fileextension= csv ", "Preamble=EXP ", "hour='4'", "MIN=\t10", "AmPm=1", "Frequency=3",
                     "autoactivate = 1"}));
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_EQ(target.calls,
              concat({{"close", "state 0"},
                      sessionCalls(session("C:\\My Files\\a.txt", "csv", "EXP", 4, "10", 1, 3, true))}));
    // One session gives three slots, and its AutoActivate value " 1" after trimming marks slot 1.
    EXPECT_THAT(flags, ElementsAre(0, 1, 0));

    // 3 + 247 = 250 characters, more than the reader keeps.
    const std::string long250 = "C:\\" + std::string(247, 'p');
    writeBytes(path, crlf({"[Stampel]", "NumSessions=1", "[Session1]", "InputFile=" + long250}));
    target.calls.clear();
    ASSERT_EQ(load(), std::nullopt);
    ASSERT_GE(target.calls.size(), 3u);
    // The calls run "close", "state 0", "open", "input ...", so index 3 is the InputFile value,
    // cut to its first 199 characters.
    EXPECT_EQ(target.calls[3], "input " + long250.substr(0, 199));
}

TEST_F(StjFile, ansiFileReadsAsWindows1252)
{
    // These bytes do not form valid UTF-8, so the reader takes them as Windows-1252 and hands the
    // target UTF-8 text.
    writeBytes(path, "[Stampel]\r\nNumSessions=1\r\n[Session1]\r\nPreamble=Caf\xE9 \x80\r\n");
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_THAT(target.calls, ::testing::Contains("preamble Caf\xC3\xA9 \xE2\x82\xAC"));
}

TEST_F(StjFile, onlyAutoActivateOneMarksASession)
{
    // AutoActivate is read as a leading integer: trailing text such as "1x" is ignored and "01"
    // counts as 1. Only the value 1 marks a session. Unlike NumSessions, text after the number is
    // no error here.
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {" 1 ", 1}, {"1x", 1},  {"\"1\"", 1}, {"0", 0},
        {"2", 0}, {"-1", 0},  {"yes", 0}, {"", 0},      {"01", 1},
    };
    for (const auto& [stored, slot] : cases) {
        writeBytes(path,
                   crlf({"[Stampel]", "NumSessions=1", "[Session1]", std::string("AutoActivate=") + stored}));
        // The flags are reset each round, so each case's mark comes from its own load.
        flags = {0, 0};
        ASSERT_EQ(load(), std::nullopt) << stored;
        // One session gives three slots, and only slot 1 can change.
        EXPECT_THAT(flags, ElementsAre(0, slot, 0)) << "AutoActivate=" << stored;
    }
}

// ---------------------------------------------------------------- failures

struct LoadFailure {
    // Used as the name of the generated test case.
    const char* name;
    std::vector<std::string> lines;
    // An error number compared through makeError, so the returned Error must match fully and not
    // just by number.
    int error;
    std::vector<std::string> calls;  // after "close"
    // The flags expected after the failed load, including any resize the loader did before it
    // stopped.
    std::vector<int> flags;
};

class StjLoadFailure : public ::testing::TestWithParam<LoadFailure> {};

// A failed load undoes nothing: windows already opened and values already set stay, and the
// recorded calls end at the last value that passed.
TEST_P(StjLoadFailure, stopsAtTheBadValueAndKeepsWhatWasDone)
{
    const LoadFailure& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("bad.stj");
    writeBytes(path, crlf(c.lines));
    RecordingTarget target;
    std::vector<int> flags{0, 0};

    const auto e = loadSettingsFile(path, target, flags);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(*e, makeError(c.error));
    EXPECT_EQ(target.calls, concat({{"close"}, c.calls}));
    EXPECT_EQ(flags, c.flags);
}

// A good first session, marked active, then a second one with `bad` among its keys.
std::vector<std::string> secondSessionWith(const std::string& bad)
{
    // Session2 sets every key to a valid value, so a replaced key shows exactly how far the reader
    // gets before that key fails.
    std::vector<std::string> lines = {
        "[Stampel]",      "NumSessions=3",  "[Session1]",    "InputFile=one",
        "AutoActivate=1", "[Session2]",     "InputFile=two", "FileExtension=tw",
        "Preamble=TWO",   "Hour=5",         "Min=20",        "AmPm=1",
        "Frequency=6",    "AutoActivate=1", "CatchUp=1",     "LastRename=2026-12-16",
        "DateFormat=1",   "OnCollision=1",  "[Session3]",    "InputFile=three"};
    // The key of the replacement line, i.e. everything before '='.
    const std::string key = bad.substr(0, bad.find('='));
    // Starting at index 6 skips the application section and Session1, so a bad AutoActivate does
    // not also replace Session1's AutoActivate=1 at index 4.
    for (std::size_t i = 6; i < lines.size(); ++i) {
        // rfind at position 0 tests whether the line starts with the key and '='.
        if (lines[i].rfind(key + "=", 0) == 0)
            lines[i] = bad;
    }
    return lines;
}

// Session1 holds only InputFile and AutoActivate, so its other calls carry the defaults, and its
// active flag lands in slot 1.
const std::vector<std::string> kSessionOneCalls = sessionCalls(session("one", "", "", 0, "Min", 0, 0, true));
// The three text keys come before Hour, so every Session2 failure case has already produced these
// calls.
const std::vector<std::string> kSessionTwoTexts = {"open", "input two", "ext tw", "preamble TWO"};

// Each session's keys are checked in the order Hour, Min, AmPm, Frequency, AutoActivate, CatchUp,
// LastRename, DateFormat, OnCollision, and a setter runs only after its value passes. 32767 still
// parses but is out of range for the count, while 32768, 40000 and -32769 overflow. A count that
// overflows stops the load before the window state is applied. A count below -1 stops it after the
// state is applied, and a window state outside 0 to 2 sets nothing. With session sections present,
// an unnumeric, signed, empty or missing count fails before any window opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, StjLoadFailure,
    ::testing::Values(
        LoadFailure{"numSessionsOverflow", {"[Stampel]", "NumSessions=40000"}, err::Overflow, {}, {0, 0}},
        LoadFailure{"numSessionsBelowMinusOne",
                    {"[Stampel]", "NumSessions=-2", "WindowState=1"},
                    err::SubscriptOutOfRange,
                    {"state 1"},
                    {0, 0}},
        LoadFailure{"numSessionsAtTheTop",
                    {"[Stampel]", "NumSessions=32767"},
                    err::SubscriptOutOfRange,
                    {"state 0"},
                    {0, 0}},
        LoadFailure{"windowStateThree",
                    {"[Stampel]", "NumSessions=2", "WindowState=3"},
                    err::InvalidPropertyValue,
                    {},
                    {0, 0}},
        LoadFailure{"windowStateNegative",
                    {"[Stampel]", "NumSessions=2", "WindowState=-1"},
                    err::InvalidPropertyValue,
                    {},
                    {0, 0}},
        LoadFailure{"windowStateOverflow", {"[Stampel]", "WindowState=-99999"}, err::Overflow, {}, {0, 0}},
        LoadFailure{"hourTwelve",
                    secondSessionWith("Hour=12"),
                    err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"hourMinusTwo",
                    secondSessionWith("Hour=-2"),
                    err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"hourOverflow",
                    secondSessionWith("Hour=40000"),
                    err::Overflow,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"amPmTwo",
                    secondSessionWith("AmPm=2"),
                    err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts, {"hour 5", "min 20"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"frequencyTen",
                    secondSessionWith("Frequency=10"),
                    err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts, {"hour 5", "min 20", "ampm 1"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"frequencyOverflow",
                    secondSessionWith("Frequency=-32769"),
                    err::Overflow,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts, {"hour 5", "min 20", "ampm 1"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{
            "autoActivateOverflow",
            secondSessionWith("AutoActivate=32768"),
            err::Overflow,
            concat(
                {{"state 0"}, kSessionOneCalls, kSessionTwoTexts, {"hour 5", "min 20", "ampm 1", "freq 6"}}),
            {0, 1, 0, 0, 0}},
        // A session stopped in its later keys is not activated, though it asked to be.
        LoadFailure{
            "catchUpTwo",
            secondSessionWith("CatchUp=2"),
            err::InvalidPropertyValue,
            concat(
                {{"state 0"}, kSessionOneCalls, kSessionTwoTexts, {"hour 5", "min 20", "ampm 1", "freq 6"}}),
            {0, 1, 0, 0, 0}},
        LoadFailure{"dateFormatThree",
                    secondSessionWith("DateFormat=3"),
                    err::InvalidPropertyValue,
                    concat({{"state 0"},
                            kSessionOneCalls,
                            kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1", "freq 6", "catchup 1", "last 2026-12-16"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"dateFormatMinusOne",
                    secondSessionWith("DateFormat=-1"),
                    err::InvalidPropertyValue,
                    concat({{"state 0"},
                            kSessionOneCalls,
                            kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1", "freq 6", "catchup 1", "last 2026-12-16"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{
            "onCollisionTwo",
            secondSessionWith("OnCollision=2"),
            err::InvalidPropertyValue,
            concat({{"state 0"},
                    kSessionOneCalls,
                    kSessionTwoTexts,
                    {"hour 5", "min 20", "ampm 1", "freq 6", "catchup 1", "last 2026-12-16", "datefmt 1"}}),
            {0, 1, 0, 0, 0}},
        LoadFailure{
            "onCollisionOverflow",
            secondSessionWith("OnCollision=99999"),
            err::Overflow,
            concat({{"state 0"},
                    kSessionOneCalls,
                    kSessionTwoTexts,
                    {"hour 5", "min 20", "ampm 1", "freq 6", "catchup 1", "last 2026-12-16", "datefmt 1"}}),
            {0, 1, 0, 0, 0}},
        // Sessions the count cannot number: no window opens, so none can be saved over them.
        LoadFailure{"countThatIsNoNumber",
                    {"[Stampel]", "NumSessions=abc", "[Session1]", "InputFile=one"},
                    err::TypeMismatch,
                    {},
                    {0, 0}},
        LoadFailure{"countWithAPlusSign",
                    {"[Stampel]", "NumSessions=+2", "[Session1]", "[Session2]"},
                    err::TypeMismatch,
                    {},
                    {0, 0}},
        LoadFailure{"countWithTextAfterIt",
                    {"[Stampel]", "NumSessions=2 sessions", "[Session2]"},
                    err::TypeMismatch,
                    {},
                    {0, 0}},
        LoadFailure{"emptyCount",
                    {"[Stampel]", "NumSessions=", "[session1]", "InputFile=one"},
                    err::TypeMismatch,
                    {},
                    {0, 0}},
        LoadFailure{"noCount",
                    {"[Stampel]", "WindowState=1", "[Session1]", "InputFile=one"},
                    err::SubscriptOutOfRange,
                    {},
                    {0, 0}},
        LoadFailure{"noApplicationSection",
                    {"[Session1]", "InputFile=one", "[Session2]"},
                    err::SubscriptOutOfRange,
                    {},
                    {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StjFile, unreadableFileFailsAfterClosingTheWindows)
{
    path = folder.text();  // a folder, not a file
    // The windows are closed before the path is opened, so a file that cannot be read still leaves
    // "close" as the only call.
    const auto e = load();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, err::PathFileAccessError);
    EXPECT_THAT(target.calls, ElementsAre("close"));
    EXPECT_THAT(flags, ElementsAre(0, 0));
}

TEST_F(StjFile, saveFailureIsReturnedAndWritesNothing)
{
    // The parent folder does not exist, so the save fails with PathNotFound and leaves the
    // temporary folder empty.
    const auto e = saveSettingsFile(folder.file("missing/x.stj"), 0, kExampleSessions);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, err::PathNotFound);
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(StjFile, readOnlySettingsFileIsNotChanged)
{
    writeBytes(path, crlf(kExampleLines));
#ifdef _WIN32
    // The file is made read-only for its owner so that the save cannot open it for writing.
    std::filesystem::permissions(settings_test::pathFromUtf8(path), std::filesystem::perms::owner_read);
    // If the save succeeds, value_or yields a default Error whose number then fails the
    // comparison, instead of dereferencing an empty optional.
    const int number = saveSettingsFile(path, 0, {}).value_or(Error{}).number;
#else
    ::chmod(folder.path().c_str(), 0777);
    ::chmod(path.c_str(), 0444);
    // errorNumberInChild runs the save in another process and returns its error number. The
    // assertion after it treats -1 as that run not having taken place.
    const int number = settings_test::errorNumberInChild([&] { return saveSettingsFile(path, 0, {}); });
    ASSERT_NE(number, -1) << "could not run without root's rights";
#endif
    EXPECT_EQ(number, err::PermissionDenied);
    // The refused save leaves the earlier contents byte for byte.
    EXPECT_EQ(readBytes(path), crlf(kExampleLines));
}

// ---------------------------------------------------------------- files from elsewhere

TEST_F(StjFile, countsThatCannotNumberSessionsWithoutAnyAreHarmless)
{
    // With no session in the file there is nothing to lose: one empty window, as before.
    for (const char* count : {"NumSessions=abc", "NumSessions=+2", "NumSessions=", "WindowState=0"}) {
        // [Session0], [Other] and [Sessions1] are not read as numbered session sections. These
        // files therefore hold no sessions, and an unusable or missing count loads without the
        // errors the failure cases get.
        writeBytes(path, crlf({"[Stampel]", count, "[Session0]", "[Other]", "[Sessions1]"}));
        target.calls.clear();
        ASSERT_EQ(load(), std::nullopt) << count;
        EXPECT_THAT(target.calls, ElementsAre("close", "state 0", "open")) << count;
    }
    // Sections numbered above a good count are what saving fewer sessions leaves behind.
    writeBytes(path, crlf({"[Stampel]", "NumSessions=0", "[Session1]", "InputFile=old"}));
    // NumSessions=0 ignores the Session1 left over from an earlier, larger save, and opens just
    // the one empty window.
    target.calls.clear();
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("close", "state 0", "open"));
}

// The example file as other editors and systems write it.
std::string utf16(const std::string& ascii, bool bigEndian)
{
    // Writes the byte order mark, then pads each byte with a zero byte on the side the byte order
    // asks for. That gives valid UTF-16 only for ASCII input, which kExampleLines is.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

// Ends every line with a lone CR and no LF.
std::string crOnly(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines)
        out += line + "\r";
    return out;
}

TEST_F(StjFile, otherLineEndsAndUtf16ReadAsTheSameSessionsAndAreWrittenBackAlike)
{
    struct Case {
        const char* name;
        std::string file;
        std::string afterSave;  // the same sessions saved into it
    };
    // Saving keeps a file's encoding and its UTF-16 byte order, but always writes CRLF line ends.
    // Files that used CR alone therefore come back in the CRLF form.
    const Case cases[] = {
        {"crOnly", crOnly(kExampleLines), crlf(kExampleLines)},
        {"utf16LittleEndian", utf16(crlf(kExampleLines), false), utf16(crlf(kExampleLines), false)},
        {"utf16BigEndian", utf16(crlf(kExampleLines), true), utf16(crlf(kExampleLines), true)},
        {"utf16CrOnly", utf16(crOnly(kExampleLines), false), utf16(crlf(kExampleLines), false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.file);
        target.calls.clear();
        // The flags are reset so each encoding's load is checked from the same start.
        flags = {0, 0};
        ASSERT_EQ(load(), std::nullopt);
        EXPECT_EQ(target.calls,
                  concat({{"close", "state 0"},
                          sessionCalls(kExampleSessions[0]),
                          sessionCalls(kExampleSessions[1])}));
        EXPECT_THAT(flags, ElementsAre(0, 1, 0, 0));

        // The save goes over the file in the same encoding, and the result is compared with the
        // case's expected bytes.
        ASSERT_EQ(saveSettingsFile(path, 0, kExampleSessions), std::nullopt);
        EXPECT_EQ(readBytes(path), c.afterSave);
    }
}

TEST_F(StjFile, aValueEndsAtANulAsShownSoUsed)
{
    // The explicit lengths keep the embedded NUL: 10 + 4 + 1 + 5 = 20 and 9 + 1 + 1 + 6 = 17. The
    // reader ends each value at the NUL, giving "/d/a" and "P".
    writeBytes(path,
               crlf({"[Stampel]", "NumSessions=1", "[Session1]", std::string("InputFile=/d/a\0b.txt", 20),
                     std::string("Preamble=P\0../ESC", 17)}));
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_EQ(target.calls,
              concat({{"close", "state 0"}, sessionCalls(session("/d/a", "", "P", 0, "Min", 0, 0, false))}));
}

TEST_F(StjFile, onlyARegularFileIsReadAndNoneIsWaitedOn)
{
#ifdef _WIN32
    // The null device, by its reserved name in any folder.
    EXPECT_EQ(loadSettingsFile("NUL", target, flags), makeError(err::PathFileAccessError));
    // A file named NUL inside a real folder is still refused when saving.
    EXPECT_EQ(saveSettingsFile(folder.file("NUL"), 0, kExampleSessions), makeError(err::PathFileAccessError));
#else
    const std::string fifo = folder.file("fifo.stj");
    // A FIFO has no writer attached, so opening it for reading could block. The timed child turns
    // that into a failure instead of a hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = folder.file("zero.stj");
    // A link to /dev/zero must be refused like the device itself. Reading that device would never
    // reach an end of file.
    ASSERT_TRUE(settings_test::makeSymlink("/dev/zero", link));
    for (const std::string& special : {fifo, std::string("/dev/zero"), link}) {
        SCOPED_TRACE(special);
        // In a child that an alarm ends, so a reader that waits fails the test instead of hanging it.
        const auto inChild = [](const std::function<std::optional<Error>()>& step) {
            // The alarm kills the child after 10 seconds, so a blocked open or read ends as an
            // error number instead of stalling the suite.
            return settings_test::errorNumberInChild(step, /*unprivileged=*/false, [] { ::alarm(10); });
        };
        EXPECT_EQ(inChild([&] {
                      RecordingTarget t;
                      std::vector<int> f{0, 0};
                      return loadSettingsFile(special, t, f);
                  }),
                  err::PathFileAccessError);
        EXPECT_EQ(inChild([&] { return saveSettingsFile(special, 0, kExampleSessions); }),
                  err::PathFileAccessError);
    }
    // The save was refused without replacing the FIFO with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
#endif
}

TEST_F(StjFile, fileFarLargerThanAnySettingsFileIsRefusedBeforeItIsRead)
{
    writeBytes(path, crlf(kExampleLines));
    // One byte over the limit. Only the size is checked, so no content needs to be read.
    std::filesystem::resize_file(settings_test::pathFromUtf8(path), kMaxProfileFileBytes + 1);  // sparse
    // The size is refused after the windows are closed but before anything is read, so "close" is
    // the only call.
    EXPECT_EQ(load(), makeError(err::OutOfMemory));
    EXPECT_THAT(target.calls, ElementsAre("close"));
    // Saving checks the size of the existing file too, before it would read that file to keep its
    // other content.
    EXPECT_EQ(saveSettingsFile(path, 0, kExampleSessions), makeError(err::OutOfMemory));
}

// A count far beyond the sessions the file holds opens those it holds and
// says how many it skipped; a few missing ones still open as empty windows.
struct CountCase {
    // Used as the name of the generated test case.
    const char* name;
    std::vector<std::string> lines;
    // An empty text marks a session whose section is missing and which opened as an empty window.
    std::vector<std::string> inputs;  // of the windows opened, in order
    std::vector<int> flags;
    // The number of sessions counted but not opened, compared with
    // SettingsLoadResult::skippedSessions.
    int skipped;
};

class StjSessionCount : public ::testing::TestWithParam<CountCase> {};

// The count, then sessions numbered `numbers`, each with input "s<k>", the last one active.
std::vector<std::string> countedFile(int count, const std::vector<int>& numbers)
{
    // Only the count is set, so the window state reads as 0.
    std::vector<std::string> lines = {"[Stampel]", "NumSessions=" + std::to_string(count)};
    for (const int k : numbers) {
        lines.push_back("[Session" + std::to_string(k) + "]");
        lines.push_back("InputFile=s" + std::to_string(k));
        // Marks only the highest-numbered session as active, so its slot shows where that session
        // landed among the opened windows.
        lines.push_back(k == numbers.back() ? "AutoActivate=1" : "AutoActivate=0");
    }
    return lines;
}

TEST_P(StjSessionCount, opensTheSessionsTheFileHolds)
{
    const CountCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("count.stj");
    writeBytes(path, crlf(c.lines));
    RecordingTarget target;
    std::vector<int> flags{0, 0};
    SettingsLoadResult result;

    // The optional result pointer reports how many sessions were skipped and whether the load was
    // stopped.
    ASSERT_EQ(loadSettingsFile(path, target, flags, &result), std::nullopt);
    std::vector<std::string> inputs;
    for (const auto& call : target.calls) {
        if (call.rfind("input ", 0) == 0)
            inputs.push_back(call.substr(6));
    }
    // At least one window opens even when the file holds no session, which is why the expected
    // count is at least 1.
    const auto opened = std::count(target.calls.begin(), target.calls.end(), "open");
    // The expected number of opened windows is the number of expected inputs, or 1 when there are
    // none.
    EXPECT_EQ(opened, static_cast<long>(std::max<std::size_t>(c.inputs.size(), 1)));
    EXPECT_EQ(inputs, c.inputs);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(result.skippedSessions, c.skipped);
    EXPECT_FALSE(result.stopped);
}

std::vector<std::string> inputsWithEmpty(std::vector<std::string> held, int empty)
{
    held.insert(held.end(), static_cast<std::size_t>(empty), "");
    return held;
}

std::vector<int> flagsWithZeros(std::vector<int> flags, int zeros)
{
    flags.insert(flags.end(), static_cast<std::size_t>(zeros), 0);
    return flags;
}

// Worked numbers: a count of 500 with sessions 1 and 2 skips 500 - 2 = 498. Session 4000 opens
// second, right after session 1, so held sessions are not padded out to their number. A count of 3
// with sessions 1 and 2 opens the third as an empty window. Up to kMaxEmptySessions missing
// sessions still open empty. One more, and every missing session is skipped, so 1 +
// kMaxEmptySessions are skipped, not just the extra one. A count alone leaves the flags untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, StjSessionCount,
    ::testing::Values(
        // A 29-byte file: one empty window, not 32,766.
        CountCase{"countAloneAtTheCeiling", {"[Stampel]", "NumSessions=32766"}, {}, {0, 0}, 32766},
        CountCase{"twoOfFiveHundred", countedFile(500, {1, 2}), {"s1", "s2"}, {0, 0, 1, 0}, 498},
        CountCase{"heldOnesFarApart", countedFile(5000, {1, 4000}), {"s1", "s4000"}, {0, 0, 1, 0}, 4998},
        CountCase{"aFewMissingOpenEmpty", countedFile(3, {1, 2}), {"s1", "s2", ""}, {0, 0, 1, 0, 0}, 0},
        CountCase{"asManyMissingAsStillOpenEmpty", countedFile(2 + kMaxEmptySessions, {1, 2}),
                  inputsWithEmpty({"s1", "s2"}, kMaxEmptySessions),
                  flagsWithZeros({0, 0, 1}, kMaxEmptySessions + 1), 0},
        CountCase{"oneMoreMissingIsSkipped",
                  countedFile(3 + kMaxEmptySessions, {1, 2}),
                  {"s1", "s2"},
                  {0, 0, 1, 0},
                  1 + kMaxEmptySessions}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StjFile, theCallerCanStopTheLoadBetweenSessions)
{
    // Asks to stop once two windows are open, as the program does when told to end.
    class StoppingTarget : public RecordingTarget {
    public:
        // The loader asks this between sessions. It says yes once two windows have opened.
        bool stopRequested() override { return std::count(calls.begin(), calls.end(), "open") == 2; }
    } stopping;
    writeBytes(path, crlf(countedFile(5, {1, 2, 3, 4, 5})));
    SettingsLoadResult result;
    // A stop is no error: the load returns nullopt and reports the stop through result.stopped.
    ASSERT_EQ(loadSettingsFile(path, stopping, flags, &result), std::nullopt);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(std::count(stopping.calls.begin(), stopping.calls.end(), "open"), 2);
    // The second session was read through to its last key before the stop was honoured, so no
    // session is left half filled.
    EXPECT_EQ(stopping.calls.back(), "collision 0");
}

// ---------------------------------------------------------------- paths

// ---------------------------------------------------------------- the Tidy keys

// Records the Tidy keys of each session besides what RecordingTarget records.
class TidyTarget : public RecordingTarget {
public:
    // One entry per opened window, in the order the windows open.
    std::vector<TidyValues> tidy;
    void openSession() override
    {
        // The base call is kept, so "open" is still recorded next to the tidy entries.
        RecordingTarget::openSession();
        // A default entry is added first, so a session whose tidy values are never set still has
        // its defaults recorded.
        tidy.emplace_back();
    }
    // Fills in the entry of the most recently opened window.
    void setTidy(const TidyValues& t) override { tidy.back() = t; }
};

TidyValues everyTidyChoice()
{
    // Each field is set away from its default, so the save must write every tidy key.
    TidyValues t;
    t.keepCount = 3;
    t.keepDays = 30;
    t.keepMode = KeepMode::Delete;
    t.archiveDir = "old/2026";
    t.createArchiveDir = true;
    t.createNew = true;
    t.whenOpen = WhenOpen::CopyTruncate;
    return t;
}

TEST_F(StjFile, tidyKeysFollowOnCollisionInTheirOrderAndReadBack)
{
    std::vector<SessionSettings> sessions = kExampleSessions;
    sessions[0].tidy = everyTidyChoice();
    sessions[1].tidy.keepDays = 7;
    // The expected bytes show the saving rule for a section without tidy keys. Keys with
    // non-default values are appended after OnCollision in a fixed order. KeepMode::Delete is
    // written as 1 and WhenOpen::CopyTruncate as 1.
    ASSERT_EQ(saveSettingsFile(path, 0, sessions), std::nullopt);
    std::vector<std::string> lines = kExampleLines;
    const auto afterFirst = std::find(lines.begin(), lines.end(), "[Session2]");
    lines.insert(afterFirst,
                 {"KeepCount=3", "KeepDays=30", "KeepMode=1", "ArchiveDir=old/2026", "CreateArchiveDir=1",
                  "CreateNew=1", "WhenOpen=1"});
    // Session2 is the last section, so its one non-default key goes at the very end.
    lines.push_back("KeepDays=7");
    EXPECT_EQ(readBytes(path), crlf(lines));

    TidyTarget reader;
    ASSERT_EQ(loadSettingsFile(path, reader, flags), std::nullopt);
    ASSERT_EQ(reader.tidy.size(), 2u);
    EXPECT_EQ(reader.tidy[0], everyTidyChoice());
    // Tidy values read back equal to those saved, key for key.
    EXPECT_EQ(reader.tidy[1], sessions[1].tidy);
}

TEST_F(StjFile, aFileWithoutTidyKeysIsSavedBackAsItWasAndOneWithThemKeepsThem)
{
    // Read and saved again with the values it holds: not a byte changes.
    std::vector<std::string> lines = kExampleLines;
    // The file already holds two tidy keys at their default values, so saving must keep them
    // rather than drop them.
    lines.insert(std::find(lines.begin(), lines.end(), "[Session2]"), {"KeepDays=0", "WhenOpen=0"});
    for (const std::vector<std::string>& file : {kExampleLines, lines}) {
        writeBytes(path, crlf(file));
        TidyTarget reader;
        ASSERT_EQ(loadSettingsFile(path, reader, flags), std::nullopt);
        // Neither file differs from the defaults, so both windows read default tidy values.
        EXPECT_EQ(reader.tidy, std::vector<TidyValues>(2));
        ASSERT_EQ(saveSettingsFile(path, 0, kExampleSessions), std::nullopt);
        // Saving defaults adds no tidy key and keeps the ones already there, so the file does not
        // change.
        EXPECT_EQ(readBytes(path), crlf(file));
    }
    // A key there already follows its value back to the default.
    std::vector<SessionSettings> sessions = kExampleSessions;
    sessions[0].tidy.keepDays = 5;
    // The loop left `lines` on disk. The KeepDays line is rewritten in place, first to 5 and then
    // back to 0.
    ASSERT_EQ(saveSettingsFile(path, 0, sessions), std::nullopt);
    ASSERT_EQ(saveSettingsFile(path, 0, kExampleSessions), std::nullopt);
    EXPECT_EQ(readBytes(path), crlf(lines));
}

TEST_F(StjFile, badTidyValuesStopTheLoadLikeTheOtherKeys)
{
    // KeepCount and KeepDays refuse negatives, and 40000 overflows. KeepMode and WhenOpen accept
    // only 0 and 1, and the two Create keys are 0 or 1 as well.
    const std::pair<const char*, int> rows[] = {
        {"KeepCount=-1", err::InvalidPropertyValue},       {"KeepCount=40000", err::Overflow},
        {"KeepDays=-7", err::InvalidPropertyValue},        {"KeepMode=2", err::InvalidPropertyValue},
        {"CreateArchiveDir=2", err::InvalidPropertyValue}, {"CreateNew=-1", err::InvalidPropertyValue},
        {"WhenOpen=2", err::InvalidPropertyValue},
    };
    for (const auto& [bad, error] : rows) {
        std::vector<std::string> lines = kExampleLines;
        // Puts the bad key into Session1, just before [Session2].
        lines.insert(std::find(lines.begin(), lines.end(), "[Session2]"), bad);
        writeBytes(path, crlf(lines));
        TidyTarget reader;
        std::vector<int> marks{0, 0};
        const auto e = loadSettingsFile(path, reader, marks);
        ASSERT_TRUE(e) << bad;
        EXPECT_EQ(e->number, error) << bad;
        // The first session asked to be active, but was not read whole.
        EXPECT_EQ(marks, std::vector<int>(4, 0)) << bad;
    }
}

TEST(StjPaths, defaultFileSitsInTheProgramFolder)
{
    struct Case {
        const char* folder;
        char separator;
        const char* expected;
    };
    // A separator is added only when the folder does not already end in one. An empty folder gives
    // the bare file name.
    const Case cases[] = {
        {"C:\\", '\\', "C:\\default.stj"},
        {"C:\\Program Files\\Stampel", '\\', "C:\\Program Files\\Stampel\\default.stj"},
        {"/opt/", '/', "/opt/default.stj"},
        {"/opt/stampel", '/', "/opt/stampel/default.stj"},
        {"/", '/', "/default.stj"},
        {"", '/', "default.stj"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultSettingsPath(c.folder, c.separator), c.expected) << c.folder;
}

}  // namespace
}  // namespace stampel
