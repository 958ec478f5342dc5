// Keeping the folder tidy on real files: old dated files to the Trash (and
// every way the Trash can fail, which keeps the file), deleted, the archive
// folder, a fresh input file, and a file another process holds open.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "session/fileactions.h"
#include "session/openfiles.h"
#include "session/renameattempt.h"
#include "session/trash.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

using namespace stampel;
namespace fs = std::filesystem;

namespace {

// Passed with kNow to each rename attempt.
const LocaleFormats kEnglish;
// The rename's date, so the renamed input becomes RPT261216.log.
const LocalDate kDate{2026, 12, 16};
// 7:05 AM, the rename time SetUp gives the session.
const LocalDateTime kNow{2026, 12, 16, 7, 5, 0};
// Every history line below begins with a space and this text, the expected rendering of kNow.
const std::string kStamp = "12/16/2026 7:05:00 AM";

// Each test gets its own folder holding report.log with the text "today". Its session renames that
// file at 7:05 AM, with preamble RPT, extension log and catch-up off.
class TidyFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the test's name keep each test's folder apart.
        dir_ = fs::temp_directory_path() /
            ("stampel-tidy-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same seed and test name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SessionValues v;
        v.inputFile = path("report.log");
        v.preamble = "RPT";
        v.extension = "log";
        v.hourText = "7";
        v.minuteText = "05";
        v.amPmText = "AM";
        v.catchUp = false;
        session_.setValues(v);
        write(input(), "today");
    }
    void TearDown() override
    {
        std::error_code ec;
        // Gives the owner all rights back first, because one test locks a folder. The error_code
        // overloads report failures through ec instead of throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
        // Removes folders made outside dir_, such as the one on /dev/shm.
        for (const fs::path& p : extra_)
            fs::remove_all(p, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    const std::string& input() const { return session_.values().inputFile; }
    // The temporary stream is flushed and closed at the end of the statement, before the next line
    // runs.
    static void write(const std::string& p, const std::string& content) { std::ofstream(p) << content; }
    static std::string read(const std::string& p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Copies the current values, lets the test change some, and sets them all back, so a test can
    // change one value without restating the rest.
    template <typename F>
    void edit(F change)
    {
        SessionValues v = session_.values();
        change(v);
        session_.setValues(v);
    }
    // Files that are not the session's own, and must stay as they are.
    void writeBystanders()
    {
        for (const char* name : {"RPTX261201.log", "RPT261301.log", "RPT261201.txt", "other.log",
                                 "RPT261201-1.log", "rpt261201.log", "RPT261201.log.gz"})
            write(path(name), name);
    }
    void expectBystanders()
    {
        for (const char* name : {"RPTX261201.log", "RPT261301.log", "RPT261201.txt", "other.log",
                                 "RPT261201-1.log", "rpt261201.log", "RPT261201.log.gz"})
            EXPECT_EQ(read(path(name)), name) << name;
    }
    // Keeps only each history line's text, so whole lists can be compared.
    static std::vector<std::string> texts(const std::vector<HistoryLine>& lines)
    {
        std::vector<std::string> out;
        for (const HistoryLine& l : lines)
            out.push_back(l.text);
        return out;
    }

    fs::path dir_;
    std::vector<fs::path> extra_;
    // Changed through edit; input() reads its input path.
    SessionModel session_;
};

// Points the Trash at homeTrash; topDirs and top say whether a file system's own top folder is
// used, and which one. Only the non-Windows tests call it, hence [[maybe_unused]].
[[maybe_unused]] TrashPlace trashAt(const std::string& homeTrash, bool topDirs = false,
                                    const std::string& top = {})
{
    return TrashPlace{homeTrash, {}, topDirs, top};
}

}  // namespace

#ifndef _WIN32

// XDG_DATA_HOME is pointed into the test folder, so the home Trash is made at data/Trash there.
// The old value is restored at the end.
TEST_F(TidyFiles, keepCountSendsTheOldestToTheTrashWithTheirInfo)
{
    const std::string data = path("data");  // not there yet: it is made first
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string kept = before ? before : "";
    ASSERT_EQ(::setenv("XDG_DATA_HOME", data.c_str(), 1), 0);
    // Count 2 keeps the new RPT261216.log and the newest old file, RPT261214-2.log, because a
    // counter comes after the plain name of its day. RPT261212, RPT261213 and RPT261214 go: three
    // in all.
    edit([](SessionValues& v) { v.tidy.keepCount = 2; });
    for (const char* name : {"RPT261212.log", "RPT261213.log", "RPT261214-2.log", "RPT261214.log"})
        write(path(name), name);
    writeBystanders();
    // A name already taken in the Trash.
    fs::create_directories(data + "/Trash/files");
    write(data + "/Trash/files/RPT261212.log", "trashed before");

    const RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    ASSERT_TRUE(r.entry);
    EXPECT_FALSE(r.failed);
    const std::string trash = data + "/Trash";
    EXPECT_EQ(texts(r.more),
              (std::vector<std::string>{
                  " " + kStamp + " : Old file " + path("RPT261212.log") + " moved to the Trash: " + trash +
                      "/files/RPT261212.2.log",
                  " " + kStamp + " : Old file " + path("RPT261213.log") + " moved to the Trash: " + trash +
                      "/files/RPT261213.log",
                  " " + kStamp + " : Old file " + path("RPT261214.log") + " moved to the Trash: " + trash +
                      "/files/RPT261214.log",
              }));
    EXPECT_EQ(r.removed, 3);
    EXPECT_EQ(read(trash + "/files/RPT261212.2.log"), "RPT261212.log");
    EXPECT_EQ(read(trash + "/files/RPT261212.log"), "trashed before");
    // Each trashed file gets an info file with its absolute path and a deletion time taken from
    // kNow.
    EXPECT_EQ(read(trash + "/info/RPT261213.log.trashinfo"),
              "[Trash Info]\nPath=" + path("RPT261213.log") + "\nDeletionDate=2026-12-16T07:05:00\n");
    EXPECT_TRUE(fs::exists(trash + "/info/RPT261212.2.log.trashinfo"));
    EXPECT_FALSE(fs::exists(trash + "/info/RPT261212.log.trashinfo"));
    EXPECT_EQ(read(path("RPT261214-2.log")), "RPT261214-2.log");
    EXPECT_EQ(read(path("RPT261216.log")), "today");
    expectBystanders();

    // The day's removals are counted against its limit.
    recordAttempt(session_, r);
    EXPECT_EQ(session_.removalAllowance(kDate), kRemovalsPerDay - 3);
    if (before)
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// The info file's Path is percent-encoded: the space, the "%" and the "ä" of the name appear as
// %20, %25 and %C3%A4.
TEST_F(TidyFiles, infoPathIsPercentEncoded)
{
    const std::string odd = path("RPT 261201 %ä.log");
    write(odd, "x");
    // The Trash folder t does not exist yet; the move makes it.
    const TrashOutcome out = moveToTrash(odd, kNow, trashAt(path("t")));
    ASSERT_TRUE(out.moved) << out.why;
    EXPECT_EQ(read(path("t/info/RPT 261201 %ä.log.trashinfo")).substr(0, 13), "[Trash Info]\n");
    EXPECT_NE(read(path("t/info/RPT 261201 %ä.log.trashinfo")).find("RPT%20261201%20%25%C3%A4.log\n"),
              std::string::npos);
}

// In each row the move must fail. The reason is matched by a part of its text, and the file must
// keep its content.
TEST_F(TidyFiles, aTrashThatCannotBeUsedKeepsTheFile)
{
    // A file where a folder should be blocks making anything beneath it.
    write(path("blocked"), "a file where a folder should be");
    fs::create_directories(path("t2"));
    write(path("t2/files"), "a file where the files folder should be");
    struct Row {
        const char* name;
        TrashPlace place;
        const char* why;  // a part of the reason
    };
    // An empty or relative home Trash counts as none. A Trash whose folders cannot be made fails
    // with its own reason.
    const Row rows[] = {
        {"noHomeTrash", trashAt(""), "there is no Trash folder"},
        {"relativeHomeTrash", trashAt("data/Trash"), "there is no Trash folder"},
        {"dataFolderCannotBeMade", trashAt(path("blocked/data/Trash")), "cannot be made"},
        {"filesFolderIsAFile", trashAt(path("t2")), "cannot be made"},
    };
    for (const Row& row : rows) {
        const std::string old = path("RPT261201.log");
        // Rewritten for each row, so every row starts from the same file.
        write(old, "keep me");
        const TrashOutcome out = moveToTrash(old, kNow, row.place);
        EXPECT_FALSE(out.moved) << row.name;
        EXPECT_NE(out.why.find(row.why), std::string::npos) << row.name << ": " << out.why;
        EXPECT_EQ(read(old), "keep me") << row.name;
    }
    // Nothing went into the working folder (where one Trash put such files).
    EXPECT_FALSE(fs::exists(fs::current_path() / "RPT261201.log"));

    // Through the attempt: an entry says why, and the file stays.
    edit([](SessionValues& v) { v.tidy.keepCount = 1; });
    // This file is newer, so with a count of 1 only RPT261201.log is to go.
    write(path("RPT261202.log"), "newer");
    RenameResult r;
    // removeOldFiles stamps its lines with the result's timestamp. It is set here by hand because
    // no rename runs.
    r.timestamp = kStamp;
    // Given the blocked Trash directly, the removal fails and its line says why.
    removeOldFiles(session_, kNow, kEnglish, r, trashAt(path("blocked/data/Trash")));
    ASSERT_EQ(r.more.size(), 1u);
    EXPECT_EQ(r.more[0].icon, IconError);
    // rfind at position 0 only checks that the text starts with this prefix; the reason that
    // follows comes from the Trash.
    EXPECT_EQ(
        r.more[0].text.rfind(" " + kStamp + " : Error: old file " + path("RPT261201.log") + " kept: ", 0), 0u)
        << r.more[0].text;
    // A kept file is not counted as removed.
    EXPECT_EQ(r.removed, 0);
    EXPECT_TRUE(fs::exists(path("RPT261201.log")));
}

TEST_F(TidyFiles, aTrashWithoutPermissionKeepsTheFile)
{
    // Root can write into a folder without write permission, so the test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    fs::create_directories(path("locked"));
    // Read and enter only, so no Trash folder can be made inside.
    fs::permissions(path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string old = path("RPT261201.log");
    write(old, "keep me");
    const TrashOutcome out = moveToTrash(old, kNow, trashAt(path("locked/Trash")));
    EXPECT_FALSE(out.moved);
    // The reason carries the system's own error text.
    EXPECT_NE(out.why.find("Permission denied"), std::string::npos) << out.why;
    EXPECT_EQ(read(old), "keep me");
    // Restored so the folder can be removed; TearDown does the same.
    fs::permissions(path("locked"), fs::perms::owner_all);
}

TEST_F(TidyFiles, aFileOnAnotherFileSystemUsesItsOwnTrashOrIsKept)
{
    // /dev/shm is a memory file system of its own where there is one.
    struct stat here {};
    struct stat shm {};
    // Runs only when /dev/shm sits on a different device from the test folder and can be written
    // to.
    if (::stat(dir_.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to write to";
    // Reuses the test folder's name there; extra_ lets TearDown remove it.
    const fs::path other = fs::path("/dev/shm") / dir_.filename();
    extra_.push_back(other);
    fs::create_directories(other);
    const std::string old = (other / "RPT261201.log").string();
    write(old, "elsewhere");

    // The home Trash is on another file system, so the file is kept rather than moved across.
    TrashOutcome out = moveToTrash(old, kNow, trashAt(path("data/Trash")));
    EXPECT_FALSE(out.moved);
    EXPECT_NE(out.why.find("another file system"), std::string::npos) << out.why;
    EXPECT_EQ(read(old), "elsewhere");
    EXPECT_FALSE(fs::exists(path("data/Trash/files/RPT261201.log")));

    // With the file system's own Trash (its top folder given here), relative to that folder.
    out = moveToTrash(old, kNow, trashAt(path("data/Trash"), true, other.string()));
    ASSERT_TRUE(out.moved) << out.why;
    const std::string own = (other / (".Trash-" + std::to_string(::geteuid()))).string();
    EXPECT_EQ(out.trashedAs, own + "/files/RPT261201.log");
    EXPECT_EQ(read(own + "/info/RPT261201.log.trashinfo"),
              "[Trash Info]\nPath=RPT261201.log\nDeletionDate=2026-12-16T07:05:00\n");
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    // 0700 means only the owner may read, write or enter.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Seven days before 2026-12-16 is 2026-12-09. RPT261208.log is older and is deleted, the boundary
// day stays, and RPT261210-5.log is newer still.
TEST_F(TidyFiles, keepDaysWithDeleteDeletesOnlyTheOldOnes)
{
    edit([](SessionValues& v) {
        v.tidy.keepDays = 7;
        v.tidy.keepMode = KeepMode::Delete;
    });
    for (const char* name : {"RPT261208.log", "RPT261209.log", "RPT261210-5.log"})
        write(path(name), name);
    writeBystanders();
    // With Delete, each line reports a deletion instead of a Trash path.
    const RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    EXPECT_EQ(texts(r.more),
              (std::vector<std::string>{" " + kStamp + " : Old file " + path("RPT261208.log") + " deleted"}));
    EXPECT_FALSE(fs::exists(path("RPT261208.log")));
    EXPECT_TRUE(fs::exists(path("RPT261209.log")));  // exactly seven days old
    EXPECT_TRUE(fs::exists(path("RPT261210-5.log")));
    expectBystanders();
}

// A failed rename still runs the removals. Its missing new file is not counted, so with a count of
// 1 RPT261202.log keeps the place and RPT261201.log is deleted.
TEST_F(TidyFiles, failedRenameStillRemovesAndNoPreambleSaysWhyNot)
{
    edit([](SessionValues& v) {
        v.tidy.keepCount = 1;
        v.tidy.keepMode = KeepMode::Delete;
    });
    // Without the input file, the rename fails.
    fs::remove(input());
    write(path("RPT261201.log"), "old");
    write(path("RPT261202.log"), "newer");
    RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.entry->text, " " + kStamp + " : Error: report.log does not exist.");
    EXPECT_EQ(texts(r.more),
              (std::vector<std::string>{" " + kStamp + " : Old file " + path("RPT261201.log") + " deleted"}));

    // Emptied while active: the tick removes nothing, and says why.
    edit([](SessionValues& v) { v.preamble.clear(); });
    // This file would match the date alone. With no preamble nothing is removed at all, and a line
    // says why.
    write(path("261201.log"), "not the session's to judge");
    r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    EXPECT_EQ(texts(r.more),
              (std::vector<std::string>{" " + kStamp +
                                        " : Error: old files were not removed: the session has "
                                        "no preamble to tell them by"}));
    EXPECT_TRUE(fs::exists(path("261201.log")));
    EXPECT_TRUE(fs::exists(path("RPT261202.log")));
}

TEST_F(TidyFiles, archiveFolderIsMadeOrRefused)
{
    // The folder is missing and createArchiveDir is off, so the rename is refused.
    edit([](SessionValues& v) { v.tidy.archiveDir = "old/2026"; });
    RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.entry->text,
              " " + kStamp + " : Error: the archive folder " + path("old/2026") +
                  " does not exist and the session does not make it: report.log was not renamed");
    EXPECT_EQ(read(input()), "today");
    // Nothing was made along the way.
    EXPECT_FALSE(fs::exists(path("old")));

    // Once allowed to make the folder, the rename makes both levels and moves the input into it.
    // The extra lines report the folder.
    edit([](SessionValues& v) { v.tidy.createArchiveDir = true; });
    r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.entry->text,
              " " + kStamp + " " + input() + " has been renamed " + path("old/2026/RPT261216.log"));
    EXPECT_EQ(texts(r.more),
              (std::vector<std::string>{" " + kStamp + " : Archive folder " + path("old/2026") + " made"}));
    EXPECT_EQ(read(path("old/2026/RPT261216.log")), "today");

    // Never replacing a file there either.
    write(input(), "again");
    // The target already exists there, so the rename fails and neither file changes.
    r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(read(path("old/2026/RPT261216.log")), "today");
    EXPECT_EQ(read(input()), "again");

    // No input file: nothing to rename, and no folder is made for it.
    fs::remove(input());
    // A new folder name, to show that no folder is made when there is no input to rename.
    edit([](SessionValues& v) { v.tidy.archiveDir = "other"; });
    r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    EXPECT_EQ(r.entry->text, " " + kStamp + " : Error: report.log does not exist.");
    EXPECT_FALSE(fs::exists(path("other")));
}

TEST_F(TidyFiles, freshInputFileHasTheModeOfTheRenamedOne)
{
    // createNew makes an empty input file after the rename.
    edit([](SessionValues& v) { v.tidy.createNew = true; });
    // A mode other than the default shows that the new file takes the renamed file's mode.
    ASSERT_EQ(::chmod(input().c_str(), 0640), 0);
    const RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(texts(r.more),
              (std::vector<std::string>{" " + kStamp + " : New empty file " + input() + " made"}));
    struct stat st {};
    ASSERT_EQ(::stat(input().c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // One the writing program made meanwhile is left as it is.
    write(input(), "written already");
    // The error out-parameter; it is not checked here.
    Error e;
    // Called directly with a file already at the input path: it reports AlreadyThere and leaves
    // that file untouched.
    EXPECT_EQ(createEmptyLike(input(), path("RPT261216.log"), e), CreateOutcome::AlreadyThere);
    EXPECT_EQ(read(input()), "written already");
}

#ifdef __linux__

namespace {

// A process that holds a file open, as a program writing its log does,
// until it is ended.
class Holder {
public:
    // The child opens the file, reports through the pipe whether it could, then waits until
    // killed. The parent blocks on that report, so when the constructor returns the file is either
    // held or known not to be.
    Holder(const std::string& path, int flags)
    {
        int ready[2];
        // Without a pipe no child is made: pid_ stays -1 and opened() is false.
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), flags);
            const char ok = fd >= 0 ? 'y' : 'n';
            // _exit ends the child without running the parent's exit handlers or flushing its
            // copied streams.
            if (::write(ready[1], &ok, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        char ok = 'n';
        // A failed fork leaves pid_ at -1 and skips the read. A read that returns anything but one
        // byte counts as not opened.
        if (pid_ > 0 && ::read(ready[0], &ok, 1) != 1)
            ok = 'n';
        ::close(ready[0]);
        ::close(ready[1]);
        opened_ = ok == 'y';
    }
    // SIGKILL ends the child, which closes its file, and waitpid reaps it so no zombie is left.
    ~Holder()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool opened() const { return opened_; }
    int pid() const { return static_cast<int>(pid_); }

private:
    pid_t pid_ = -1;
    bool opened_ = false;
};

}  // namespace

TEST_F(TidyFiles, aWriterIsFoundByTheFileWhateverItsName)
{
    // Nobody holds the file yet.
    EXPECT_TRUE(findOpenWriters(input()).empty());
    const Holder reader(input(), O_RDONLY);
    ASSERT_TRUE(reader.opened());
    // A process that only reads is not a writer.
    EXPECT_TRUE(findOpenWriters(input()).empty());
    const Holder appender(input(), O_WRONLY | O_APPEND);
    ASSERT_TRUE(appender.opened());
    // A hard link gives the same file a second name. The writer is still found through it, because
    // the file is compared, not the name.
    ASSERT_EQ(::link(input().c_str(), path("other-name.log").c_str()), 0);
    const auto writers = findOpenWriters(path("other-name.log"));
    ASSERT_EQ(writers.size(), 1u);
    EXPECT_EQ(writers[0].pid, appender.pid());
    EXPECT_TRUE(writers[0].appends);
    // The writer's process name is filled in.
    EXPECT_FALSE(writers[0].name.empty());
}

// The sessions of one tick share one look at the open files, but the tick's
// first look is its own: a writer that started since a look kept for the
// planner is seen; one that starts later in the same tick waits for the next.
TEST_F(TidyFiles, aTicksSessionsShareOneFreshLookAtTheOpenFiles)
{
    // This look, taken before any writer, is kept. The same call below returns it without looking
    // again, and so misses the writer started in between.
    EXPECT_TRUE(findOpenWriters(input(), 60'000).empty());
    const Holder first(input(), O_WRONLY | O_APPEND);
    ASSERT_TRUE(first.opened());
    EXPECT_TRUE(findOpenWriters(input(), 60'000).empty());  // the kept look
    {
        // Within this scope the first look is fresh and sees the first writer; later looks in the
        // same scope share it.
        const OneLookPerTick tick;
        EXPECT_EQ(findOpenWriters(input()).size(), 1u);
        const Holder second(input(), O_WRONLY | O_APPEND);
        ASSERT_TRUE(second.opened());
        // The second writer started after the tick's look, so it is not seen yet.
        EXPECT_EQ(findOpenWriters(input()).size(), 1u);
    }
    const Holder third(input(), O_WRONLY | O_APPEND);
    ASSERT_TRUE(third.opened());
    // The second writer ended with its scope, so the fresh look finds the first and the third.
    EXPECT_EQ(findOpenWriters(input()).size(), 2u);  // outside a tick: afresh
}

TEST_F(TidyFiles, aFileStillOpenIsRenamedWithAWarning)
{
    // Opened for appending, with no whenOpen choice set.
    const Holder writer(input(), O_WRONLY | O_APPEND);
    ASSERT_TRUE(writer.opened());
    // Taken before the rename, to build the expected warning text.
    const auto writers = findOpenWriters(input());
    ASSERT_EQ(writers.size(), 1u);
    const RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    // The rename still happens, and the warning says the writer keeps writing into the renamed
    // file.
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(texts(r.more),
              (std::vector<std::string>{" " + kStamp + " : Warning: report.log is still open by " +
                                        openWritersText(writers) + ": it keeps writing into RPT261216.log"}));
    EXPECT_EQ(read(path("RPT261216.log")), "today");
}

TEST_F(TidyFiles, copyThenTruncateFollowsAnAppendingWriterOnly)
{
    // Asks for copy then truncate, and for a fresh input file after a rename.
    edit([](SessionValues& v) {
        v.tidy.whenOpen = WhenOpen::CopyTruncate;
        v.tidy.createNew = true;
    });
    {
        // Opened without O_APPEND, so the session refuses copy then truncate and leaves the file
        // whole.
        const Holder writer(input(), O_WRONLY);
        ASSERT_TRUE(writer.opened());
        const RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.entry->text,
                  " " + kStamp + " : Error: report.log is open for writing by " +
                      openWritersText(findOpenWriters(input())) +
                      " without appending: copied and emptied, it would get a hole of zero bytes, "
                      "so it was not renamed");
        EXPECT_EQ(read(input()), "today");
        EXPECT_FALSE(fs::exists(path("RPT261216.log")));
    }
    const Holder writer(input(), O_WRONLY | O_APPEND);
    ASSERT_TRUE(writer.opened());
    // The copy must take this mode.
    ASSERT_EQ(::chmod(input().c_str(), 0604), 0);
    // The day's name is taken. With AddCounter the copy becomes RPT261216-2.log, and the taken
    // file is left alone.
    write(path("RPT261216.log"), "taken");
    edit([](SessionValues& v) { v.onCollision = OnCollision::AddCounter; });
    const RenameResult r = attemptRename(session_, RenameKind::Timed, kDate, kNow, kEnglish);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.entry->text,
              " " + kStamp + " " + input() + " has been copied to " + path("RPT261216-2.log") +
                  " and emptied, as " + openWritersText(findOpenWriters(input())) +
                  " keeps it open; 0 bytes arrived between the last copy and the truncate");
    // newPath names the copy, not the input.
    EXPECT_EQ(r.newPath, path("RPT261216-2.log"));
    EXPECT_EQ(read(path("RPT261216-2.log")), "today");
    EXPECT_EQ(read(path("RPT261216.log")), "taken");
    // The input was emptied in place, so the appending writer keeps writing to the same file.
    EXPECT_EQ(read(input()), "");
    EXPECT_TRUE(r.more.empty());  // the input is there, emptied: no new one
    struct stat st {};
    ASSERT_EQ(::stat(path("RPT261216-2.log").c_str(), &st), 0);
    // The copy has the input's 0604 mode.
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

#endif  // __linux__

#else  // _WIN32

// On Windows the place comes from the environment, yet the move does not happen and the file keeps
// its content.
TEST_F(TidyFiles, theRecycleBinIsNotUsedHereAndTheFileIsKept)
{
    const std::string old = path("RPT261201.log");
    write(old, "keep me");
    const TrashOutcome out = moveToTrash(old, kNow, trashPlaceFromEnvironment());
    EXPECT_FALSE(out.moved);
    EXPECT_EQ(read(old), "keep me");
}

#endif
