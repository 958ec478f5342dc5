// Check: every reason a session's next rename could fail, one text each, in
// the order the check looks at them.

#include <gtest/gtest.h>

#include <map>

#include "fakefilesystem.h"
#include "session/sessioncheck.h"

using namespace stampel;

namespace {

const LocaleFormats kEnglish;
// 2026-03-04 makes /data/RPT260304.log the day's name in every row below.
const LocalDateTime kNow{2026, 3, 4, 9, 0, 30};  // a Wednesday

// Gives checkSession a world each test sets up. The file system holds only /data/report.log in the
// folder /data. Folders are writable unless listed. Holders are listed per path, and tidy texts
// come back as plain messages.
class FakeLooks final : public CheckLooks {
public:
    test::FakeFileSystem fs{{"/data/report.log"}, {"/data"}};
    std::set<std::string> readOnlyFolders;
    std::map<std::string, std::vector<std::string>> holders;
    bool canTellHolders = true;
    std::vector<std::string> tidy;

    const FileSystemView& fileSystem() const override { return fs; }
    bool folderWritable(const std::string& folder) const override { return !readOnlyFolders.count(folder); }
    std::optional<std::vector<std::string>> openBy(const std::string& path) const override
    {
        // nullopt means the holders cannot be told. A path with no entry gets an empty list,
        // meaning nobody holds it open.
        if (!canTellHolders)
            return std::nullopt;
        const auto it = holders.find(path);
        return it == holders.end() ? std::vector<std::string>{} : it->second;
    }
    std::vector<Message> tidyFindings(const SessionModel&) const override
    {
        std::vector<Message> out;
        for (const std::string& t : tidy)
            out.push_back(Message::plain(t));
        return out;
    }
};

// The defaults are 10:05 AM on /data/report.log with OnCollision::Fail, a session the default
// FakeLooks lets rename.
SessionModel session(const char* hour = "10", const char* input = "/data/report.log",
                     OnCollision collision = OnCollision::Fail)
{
    SessionValues v;
    v.inputFile = input;
    v.preamble = "RPT";
    v.extension = "log";
    v.hourText = hour;
    v.minuteText = "05";
    v.amPmText = "AM";
    v.onCollision = collision;
    return SessionModel(v);
}

}  // namespace

TEST(SessionCheck, aSessionThatWouldRenameHasNoFinding)
{
    FakeLooks looks;
    EXPECT_EQ(englishTexts(checkSession(session(), kNow, kEnglish, looks)), std::vector<std::string>{});
    // Not knowing who holds a file open is no finding.
    looks.canTellHolders = false;
    EXPECT_EQ(englishTexts(checkSession(session(), kNow, kEnglish, looks)), std::vector<std::string>{});
}

TEST(SessionCheck, everyReasonInItsOrder)
{
    struct Row {
        const char* name;
        SessionModel session;
        std::function<void(FakeLooks&)> setUp;
        std::vector<std::string> findings;
    };
    // A preamble of "../" is set through setValues after construction. Its row expects the
    // unsafe-name finding with its full explaining text.
    SessionModel unsafe = session();
    SessionValues v = unsafe.values();
    v.preamble = "../";
    unsafe.setValues(v);
    // Each row lists its findings in the order checkSession reports them. "several at once" shows
    // that a missing input does not stop the folder and name checks. "name taken, counter free"
    // shows AddCounter turns a taken name into no finding.
    const Row rows[] = {
        {"no time, no file", session("Hour", ""), {}, {"time not set", "no input file"}},
        {"input missing", session("10", "/data/gone.log"), {}, {"input file missing: /data/gone.log"}},
        {"input is a folder",
         session("10", "/data/dir"),
         [](FakeLooks& l) { l.fs.folders.insert("/data/dir"); },
         {"input is a folder: /data/dir"}},
        {"folder not writable",
         session(),
         [](FakeLooks& l) { l.readOnlyFolders.insert("/data"); },
         {"the input file's folder is not writable: /data"}},
        {"name taken",
         session(),
         [](FakeLooks& l) { l.fs.files.insert("/data/RPT260304.log"); },
         {"new name already taken: /data/RPT260304.log"}},
        {"name taken, counter free",
         session("10", "/data/report.log", OnCollision::AddCounter),
         [](FakeLooks& l) { l.fs.files.insert("/data/RPT260304.log"); },
         {}},
        {"unsafe name",
         unsafe,
         {},
         {"unsafe new name: The new filename preamble must not contain \"/\" or \"\\\": the file is renamed "
          "in "
          "its own folder."}},
        {"held open",
         session(),
         [](FakeLooks& l) {
             // Holders are reported in their given order, joined by ", ".
             l.holders["/data/report.log"] = {"writer (pid 4242)", "tail (pid 17)"};
         },
         {"input file is open in writer (pid 4242), tail (pid 17)"}},
        {"tidying",
         session(),
         [](FakeLooks& l) { l.tidy = {"the archive folder is missing: /data/old"}; },
         {"the archive folder is missing: /data/old"}},
        {"several at once",
         session("10", "/data/gone.log"),
         [](FakeLooks& l) {
             l.readOnlyFolders.insert("/data");
             l.fs.files.insert("/data/RPT260304.log");
         },
         {"input file missing: /data/gone.log", "the input file's folder is not writable: /data",
          "new name already taken: /data/RPT260304.log"}},
    };
    for (const Row& r : rows) {
        // Each row gets a fresh FakeLooks, so one row's setUp never carries into the next.
        FakeLooks looks;
        if (r.setUp)
            r.setUp(looks);
        EXPECT_EQ(englishTexts(checkSession(r.session, kNow, kEnglish, looks)), r.findings) << r.name;
    }
}
