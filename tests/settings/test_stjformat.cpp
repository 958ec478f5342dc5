// Saving and loading the sessions of a settings file.

#include "settings/stjformat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/calendar.h"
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
    std::vector<std::string> calls;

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
    void setLastRename(const LocalDate& d) override { calls.push_back("last " + isoDateText(d)); }
    void setDateFormat(int f) override { calls.push_back("datefmt " + std::to_string(f)); }
    void setOnCollision(int c) override { calls.push_back("collision " + std::to_string(c)); }
};

// The calls that open and fill one session window with s.
std::vector<std::string> sessionCalls(const SessionSettings& s)
{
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

std::vector<std::string> concat(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

SessionSettings session(std::string input, std::string ext, std::string preamble, int hour,
                        std::string min, int amPm, int frequency, bool active)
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
SessionSettings session(std::string input, std::string ext, std::string preamble, int hour,
                        std::string min, int amPm, int frequency, bool active, bool catchUp,
                        LocalDate lastRename, int dateFormat, int onCollision)
{
    SessionSettings s = session(std::move(input), std::move(ext), std::move(preamble), hour,
                                std::move(min), amPm, frequency, active);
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

const std::vector<std::string> kExampleLines = {
    "[Stampel]",           "NumSessions=2",  "WindowState=0",  "[Session1]",
    "InputFile=C:\\Export\\daily.txt",       "FileExtension=csv", "Preamble=EXP",
    "Hour=6",              "Min=30",         "AmPm=1",         "Frequency=0",
    "AutoActivate=1",      "CatchUp=0",      "LastRename=",    "DateFormat=0",
    "OnCollision=0",       "[Session2]",     "InputFile=D:\\Logs\\server.log",
    "FileExtension=log",   "Preamble=SRV",   "Hour=11",        "Min=05",
    "AmPm=0",              "Frequency=2",    "AutoActivate=0", "CatchUp=0",
    "LastRename=",         "DateFormat=0",   "OnCollision=0",
};

class StjFile : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.file("sessions.stj");
    RecordingTarget target;
    std::vector<int> flags{0, 0};

    std::optional<Error> load() { return loadSettingsFile(path, target, flags); }
};

// ---------------------------------------------------------------- saving and loading

TEST_F(StjFile, twoSessionsWriteExactlyTheseLines)
{
    ASSERT_EQ(saveSettingsFile(path, 0, kExampleSessions), std::nullopt);
    EXPECT_EQ(readBytes(path), crlf(kExampleLines));
}

TEST_F(StjFile, twoSessionsReadBackWithTheirActivationMarks)
{
    writeBytes(path, crlf(kExampleLines));
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_EQ(target.calls, concat({{"close", "state 0"}, sessionCalls(kExampleSessions[0]),
                                    sessionCalls(kExampleSessions[1])}));
    EXPECT_THAT(flags, ElementsAre(0, 1, 0, 0));
}

TEST_F(StjFile, savingFewerSessionsLeavesTheRestUntouched)
{
    auto three = kExampleSessions;
    three.push_back(session("E:\\third.dat", "dat", "THR", 2, "15", 1, 7, true));
    ASSERT_EQ(saveSettingsFile(path, 2, three), std::nullopt);
    const std::string before = readBytes(path);
    const std::string session3 = before.substr(before.find("[Session3]"));

    auto two = kExampleSessions;
    two[0].preamble = "NEW";
    ASSERT_EQ(saveSettingsFile(path, 0, two), std::nullopt);
    const std::string after = readBytes(path);
    ASSERT_NE(after.find("[Session3]"), std::string::npos);
    EXPECT_EQ(after.substr(after.find("[Session3]")), session3);
    EXPECT_NE(after.find("\r\nNumSessions=2\r\nWindowState=0\r\n"), std::string::npos);
    EXPECT_NE(after.find("\r\nPreamble=NEW\r\n"), std::string::npos);

    ASSERT_EQ(load(), std::nullopt);
    EXPECT_EQ(target.calls, concat({{"close", "state 0"}, sessionCalls(two[0]), sessionCalls(two[1])}));
    EXPECT_THAT(flags, ElementsAre(0, 1, 0, 0));
}

TEST_F(StjFile, savingKeepsWhateverElseTheFileHolds)
{
    writeBytes(path, crlf({"; my sessions", "[Session1]", "Note=keep me", "Hour=3", "",
                           "[Stampel]", "Version=7", "NumSessions=5", "", "[Other]", "A=b"}));
    ASSERT_EQ(saveSettingsFile(path, 1, {kExampleSessions[1]}), std::nullopt);
    EXPECT_EQ(readBytes(path),
              crlf({"; my sessions", "[Session1]", "Note=keep me", "Hour=11",
                    "InputFile=D:\\Logs\\server.log", "FileExtension=log", "Preamble=SRV", "Min=05",
                    "AmPm=0", "Frequency=2", "AutoActivate=0", "CatchUp=0", "LastRename=",
                    "DateFormat=0", "OnCollision=0", "", "[Stampel]", "Version=7",
                    "NumSessions=1", "WindowState=1", "", "[Other]", "A=b"}));
}

TEST_F(StjFile, noSessionsWritesNoSessionSectionAndReadsAsOneEmptyWindow)
{
    ASSERT_EQ(saveSettingsFile(path, 0, {}), std::nullopt);
    EXPECT_EQ(readBytes(path), crlf({"[Stampel]", "NumSessions=0", "WindowState=0"}));

    flags = {5, 6};
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("close", "state 0", "open"));
    EXPECT_THAT(flags, ElementsAre(5, 6));  // not touched
}

TEST_F(StjFile, missingFileOpensOneEmptyWindowWithoutError)
{
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("close", "state 0", "open"));
    EXPECT_THAT(flags, ElementsAre(0, 0));
}

TEST_F(StjFile, minusOneSessionsOpensNoWindow)
{
    writeBytes(path, crlf({"[Stampel]", "NumSessions=-1", "WindowState=2"}));
    flags = {5, 6};
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_THAT(target.calls, ElementsAre("close", "state 2"));
    EXPECT_THAT(flags, ElementsAre(5, 6));
}

TEST_F(StjFile, missingSectionAndKeysReadAsDefaults)
{
    writeBytes(path, crlf({"[Stampel]", "NumSessions=3", "[Session1]", "AutoActivate=1",
                           "[Session2]", "Min=", "AutoActivate=1"}));
    ASSERT_EQ(load(), std::nullopt);
    const SessionSettings defaults = session("", "", "", 0, "Min", 0, 0, false);
    SessionSettings emptyMin = defaults;
    emptyMin.min = "";
    EXPECT_EQ(target.calls, concat({{"close", "state 0"}, sessionCalls(defaults),
                                    sessionCalls(emptyMin), sessionCalls(defaults)}));
    EXPECT_THAT(flags, ElementsAre(0, 1, 1, 0, 0));
}

TEST_F(StjFile, sessionsRoundTripThroughTheFile)
{
    const std::vector<SessionSettings> sessions = {
        session("/home/me/report.txt", "", "", -1, "Min", -1, -1, false),  // nothing chosen
        session("C:\\a b\\\"odd\".txt", "x", "EXP ", 0, "55", 1, 7, true),
        session(" lead", "'q'", "\"both\"", 11, "7", 0, 1, false),
        session("Caf\xC3\xA9 \xE2\x82\xAC.txt", "\t", "a=b;c", 3, "", 1, 4, true),
        session("/srv/r.log", "log", "R", 6, "30", 0, 8, true, true, {2026, 12, 16}, 2, 1),
        session("/srv/s.log", "log", "S", 6, "30", 1, 9, false, false, {2000, 2, 29}, 1, 0),
    };
    ASSERT_EQ(saveSettingsFile(path, 1, sessions), std::nullopt);
    ASSERT_EQ(load(), std::nullopt);

    std::vector<std::vector<std::string>> expected = {{"close", "state 1"}};
    for (const auto& s : sessions)
        expected.push_back(sessionCalls(s));
    EXPECT_EQ(target.calls, concat(expected));
    EXPECT_THAT(flags, ElementsAre(0, 0, 1, 0, 1, 1, 0, 0));
}

TEST_F(StjFile, lastRenameReadsOnlyAsAWholeDate)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2026-12-16", "2026-12-16"}, {" 2024-02-29 ", "2024-02-29"}, {"\"2026-01-01\"", "2026-01-01"},
        {"2023-02-29", ""},           {"2026-13-01", ""},             {"2026-1-5", ""},
        {"26-12-16", ""},             {"2026-12-16x", ""},            {"yesterday", ""},
        {"", ""},                     {"0000-01-01", ""},
    };
    for (const auto& [stored, read] : cases) {
        writeBytes(path, crlf({"[Stampel]", "NumSessions=1", "[Session1]",
                               std::string("LastRename=") + stored}));
        target.calls.clear();
        ASSERT_EQ(load(), std::nullopt) << stored;
        EXPECT_THAT(target.calls, ::testing::Contains(std::string("last ") + read)) << stored;
    }
}

TEST_F(StjFile, storedValuesAreTrimmedUnquotedCutAndMatchedWithoutCase)
{
    writeBytes(path, crlf({"[STAMPEL]", "numsessions = 1 ", "[session1]",
                           "INPUTFILE=\"C:\\My Files\\a.txt\"", "fileextension= csv ",
                           "Preamble=EXP ", "hour='4'", "MIN=\t10", "AmPm=1", "Frequency=3",
                           "autoactivate = 1"}));
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_EQ(target.calls, concat({{"close", "state 0"},
                                    sessionCalls(session("C:\\My Files\\a.txt", "csv", "EXP", 4,
                                                         "10", 1, 3, true))}));
    EXPECT_THAT(flags, ElementsAre(0, 1, 0));

    const std::string long250 = "C:\\" + std::string(247, 'p');
    writeBytes(path, crlf({"[Stampel]", "NumSessions=1", "[Session1]", "InputFile=" + long250}));
    target.calls.clear();
    ASSERT_EQ(load(), std::nullopt);
    ASSERT_GE(target.calls.size(), 3u);
    EXPECT_EQ(target.calls[3], "input " + long250.substr(0, 199));
}

TEST_F(StjFile, ansiFileReadsAsWindows1252)
{
    writeBytes(path, "[Stampel]\r\nNumSessions=1\r\n[Session1]\r\nPreamble=Caf\xE9 \x80\r\n");
    ASSERT_EQ(load(), std::nullopt);
    EXPECT_THAT(target.calls, ::testing::Contains("preamble Caf\xC3\xA9 \xE2\x82\xAC"));
}

TEST_F(StjFile, onlyAutoActivateOneMarksASession)
{
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {" 1 ", 1}, {"1x", 1}, {"\"1\"", 1}, {"0", 0},
        {"2", 0}, {"-1", 0},  {"yes", 0}, {"", 0},       {"01", 1},
    };
    for (const auto& [stored, slot] : cases) {
        writeBytes(path, crlf({"[Stampel]", "NumSessions=1", "[Session1]",
                               std::string("AutoActivate=") + stored}));
        flags = {0, 0};
        ASSERT_EQ(load(), std::nullopt) << stored;
        EXPECT_THAT(flags, ElementsAre(0, slot, 0)) << "AutoActivate=" << stored;
    }
}

// ---------------------------------------------------------------- failures

struct LoadFailure {
    const char* name;
    std::vector<std::string> lines;
    int error;
    std::vector<std::string> calls;  // after "close"
    std::vector<int> flags;
};

class StjLoadFailure : public ::testing::TestWithParam<LoadFailure> {};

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
    std::vector<std::string> lines = {"[Stampel]", "NumSessions=3", "[Session1]",
                                      "InputFile=one", "AutoActivate=1", "[Session2]",
                                      "InputFile=two", "FileExtension=tw", "Preamble=TWO",
                                      "Hour=5", "Min=20", "AmPm=1", "Frequency=6",
                                      "AutoActivate=1", "CatchUp=1", "LastRename=2026-12-16",
                                      "DateFormat=1", "OnCollision=1", "[Session3]",
                                      "InputFile=three"};
    const std::string key = bad.substr(0, bad.find('='));
    for (std::size_t i = 6; i < lines.size(); ++i) {
        if (lines[i].rfind(key + "=", 0) == 0)
            lines[i] = bad;
    }
    return lines;
}

const std::vector<std::string> kSessionOneCalls = sessionCalls(session("one", "", "", 0, "Min", 0, 0, true));
const std::vector<std::string> kSessionTwoTexts = {"open", "input two", "ext tw", "preamble TWO"};

INSTANTIATE_TEST_SUITE_P(
    Cases, StjLoadFailure,
    ::testing::Values(
        LoadFailure{"numSessionsOverflow", {"[Stampel]", "NumSessions=40000"}, err::Overflow, {}, {0, 0}},
        LoadFailure{"numSessionsBelowMinusOne", {"[Stampel]", "NumSessions=-2", "WindowState=1"},
                    err::SubscriptOutOfRange, {"state 1"}, {0, 0}},
        LoadFailure{"numSessionsAtTheTop", {"[Stampel]", "NumSessions=32767"},
                    err::SubscriptOutOfRange, {"state 0"}, {0, 0}},
        LoadFailure{"windowStateThree", {"[Stampel]", "NumSessions=2", "WindowState=3"},
                    err::InvalidPropertyValue, {}, {0, 0}},
        LoadFailure{"windowStateNegative", {"[Stampel]", "NumSessions=2", "WindowState=-1"},
                    err::InvalidPropertyValue, {}, {0, 0}},
        LoadFailure{"windowStateOverflow", {"[Stampel]", "WindowState=-99999"}, err::Overflow, {}, {0, 0}},
        LoadFailure{"hourTwelve", secondSessionWith("Hour=12"), err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts}), {0, 1, 0, 0, 0}},
        LoadFailure{"hourMinusTwo", secondSessionWith("Hour=-2"), err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts}), {0, 1, 0, 0, 0}},
        LoadFailure{"hourOverflow", secondSessionWith("Hour=40000"), err::Overflow,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts}), {0, 1, 0, 0, 0}},
        LoadFailure{"amPmTwo", secondSessionWith("AmPm=2"), err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts, {"hour 5", "min 20"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"frequencyTen", secondSessionWith("Frequency=10"), err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"frequencyOverflow", secondSessionWith("Frequency=-32769"), err::Overflow,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"autoActivateOverflow", secondSessionWith("AutoActivate=32768"), err::Overflow,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1", "freq 6"}}),
                    {0, 1, 0, 0, 0}},
        // A session stopped in its later keys is not activated, though it asked to be.
        LoadFailure{"catchUpTwo", secondSessionWith("CatchUp=2"), err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1", "freq 6"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"dateFormatThree", secondSessionWith("DateFormat=3"), err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1", "freq 6", "catchup 1", "last 2026-12-16"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"dateFormatMinusOne", secondSessionWith("DateFormat=-1"), err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1", "freq 6", "catchup 1", "last 2026-12-16"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"onCollisionTwo", secondSessionWith("OnCollision=2"), err::InvalidPropertyValue,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1", "freq 6", "catchup 1", "last 2026-12-16",
                             "datefmt 1"}}),
                    {0, 1, 0, 0, 0}},
        LoadFailure{"onCollisionOverflow", secondSessionWith("OnCollision=99999"), err::Overflow,
                    concat({{"state 0"}, kSessionOneCalls, kSessionTwoTexts,
                            {"hour 5", "min 20", "ampm 1", "freq 6", "catchup 1", "last 2026-12-16",
                             "datefmt 1"}}),
                    {0, 1, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StjFile, unreadableFileFailsAfterClosingTheWindows)
{
    path = folder.path().string();  // a folder, not a file
    const auto e = load();
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, err::PathFileAccessError);
    EXPECT_THAT(target.calls, ElementsAre("close"));
    EXPECT_THAT(flags, ElementsAre(0, 0));
}

TEST_F(StjFile, saveFailureIsReturnedAndWritesNothing)
{
    const auto e = saveSettingsFile(folder.file("missing/x.stj"), 0, kExampleSessions);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, err::PathNotFound);
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(StjFile, readOnlySettingsFileIsNotChanged)
{
    ::chmod(folder.path().c_str(), 0777);
    writeBytes(path, crlf(kExampleLines));
    ::chmod(path.c_str(), 0444);
    const int number = settings_test::errorNumberInChild(
        [&] { return saveSettingsFile(path, 0, {}); });
    ASSERT_NE(number, -1) << "could not run without root's rights";
    EXPECT_EQ(number, err::PermissionDenied);
    EXPECT_EQ(readBytes(path), crlf(kExampleLines));
}

// ---------------------------------------------------------------- paths

TEST(StjPaths, defaultFileSitsInTheProgramFolder)
{
    struct Case {
        const char* folder;
        char separator;
        const char* expected;
    };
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

TEST(StjPaths, onlyAnEmptyPathMeansTheDefaultFile)
{
    EXPECT_EQ(resolveSettingsPath("", "/opt/default.stj"), "/opt/default.stj");
    EXPECT_EQ(resolveSettingsPath("\"C:\\my sessions.stj\"", "d"), "\"C:\\my sessions.stj\"");
    EXPECT_EQ(resolveSettingsPath(" x ", "d"), " x ");
    EXPECT_EQ(resolveSettingsPath("noext", "d"), "noext");
}

}  // namespace
}  // namespace stampel
