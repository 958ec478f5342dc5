// The lock of a --headless run: every path to the same settings file is
// refused while a run holds it, also after a save replaced the file under its
// name, and the lock files live in the lock folder only, gone when the run
// lets go. Also run under Wine, for the Windows form.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "base/runlock.h"

using namespace stampel;
namespace fs = std::filesystem;

namespace {

class RunLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
            ("stampel-runlock-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "locks");
        fs::create_directories(dir_ / "files" / "sub");
        write("files/a.stj", "[Stampel]\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string locks() const { return path("locks"); }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir_ / name) << text; }

    // A save as the program makes it: a new file renamed over the old one.
    void replace(const std::string& name) const
    {
        write(name + ".tmp", "[Stampel]\nNumSessions=0\n");
        fs::rename(dir_ / (name + ".tmp"), dir_ / name);
    }

    std::vector<std::string> lockFolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "locks"))
            names.push_back(e.path().filename().string());
        return names;
    }

    // Whether a second run on `file` is refused, as such.
    bool refused(const std::string& file) const
    {
        RunLock second;
        std::string message;
        if (second.take(locks(), file, message))
            return false;
        EXPECT_NE(message.find("is already run by another stampel --headless"), std::string::npos) << message;
        return true;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(RunLockTest, everyPathToTheFile_isRefused_andAnotherFileIsNot)
{
    RunLock first;
    std::string message;
    ASSERT_TRUE(first.take(locks(), path("files/a.stj"), message)) << message;

    // Each way to the same file; a way the system here cannot make is left out.
    const std::vector<std::pair<const char*, std::function<std::string()>>> ways = {
        {"the same path", [&] { return path("files/a.stj"); }},
        {"with . and .. steps", [&] { return path("files/sub/.././a.stj"); }},
        {"a hard link",
         [&] {
             fs::create_hard_link(dir_ / "files/a.stj", dir_ / "files/b.stj");
             return path("files/b.stj");
         }},
        {"a symbolic link",
         [&] {
             fs::create_symlink(dir_ / "files/a.stj", dir_ / "files/link.stj");
             return path("files/link.stj");
         }},
        {"through a linked folder",
         [&] {
             fs::create_directory_symlink(dir_ / "files", dir_ / "linked");
             return path("linked/a.stj");
         }},
    };
    for (const auto& [what, make] : ways) {
        std::string way;
        try {
            way = make();
        } catch (const fs::filesystem_error& e) {
            std::cout << "left out, " << what << ": " << e.what() << "\n";
            continue;
        }
        EXPECT_TRUE(refused(way)) << what;
    }

    write("files/other.stj", "[Stampel]\n");
    RunLock other;
    EXPECT_TRUE(other.take(locks(), path("files/other.stj"), message)) << message;
}

TEST_F(RunLockTest, locksLiveInTheLockFolder_andGoWithTheRun)
{
    const auto besideBefore = std::distance(fs::directory_iterator(dir_ / "files"), fs::directory_iterator());
    {
        RunLock run;
        std::string message;
        ASSERT_TRUE(run.take(locks(), path("files/a.stj"), message)) << message;
        ASSERT_EQ(run.lockPaths().size(), 2u);
        for (const std::string& p : run.lockPaths())
            EXPECT_TRUE(fs::equivalent(fs::path(p).parent_path(), dir_ / "locks")) << p;
        EXPECT_EQ(lockFolderEntries().size(), 2u);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "files"), fs::directory_iterator()),
                  besideBefore)
            << "a lock file beside the settings file";
    }
    EXPECT_TRUE(lockFolderEntries().empty());
    RunLock again;
    std::string message;
    EXPECT_TRUE(again.take(locks(), path("files/a.stj"), message))
        << "a run after the first ended: " << message;
}

TEST_F(RunLockTest, aSaveReplacesTheFile_theNameStaysHeld_andTheNewFileIsFollowed)
{
    fs::create_hard_link(dir_ / "files/a.stj", dir_ / "files/before.stj");
    RunLock run;
    std::string message;
    ASSERT_TRUE(run.take(locks(), path("files/a.stj"), message)) << message;

    replace("files/a.stj");
    EXPECT_TRUE(refused(path("files/a.stj"))) << "the name, now a new file";
    EXPECT_TRUE(refused(path("files/before.stj"))) << "a hard link to the file the run started on";

    // A hard link made to the new file is refused once the run has looked.
    fs::create_hard_link(dir_ / "files/a.stj", dir_ / "files/after.stj");
    run.follow();
    EXPECT_TRUE(refused(path("files/after.stj")));
    EXPECT_EQ(run.lockPaths().size(), 3u);

    // Save after save, the run holds the name, the first file and the last one.
    fs::remove(dir_ / "files/after.stj");
    replace("files/a.stj");
    run.follow();
    EXPECT_EQ(run.lockPaths().size(), 3u);
    fs::create_hard_link(dir_ / "files/a.stj", dir_ / "files/latest.stj");
    EXPECT_TRUE(refused(path("files/latest.stj")));
    EXPECT_TRUE(refused(path("files/before.stj")));
    EXPECT_EQ(lockFolderEntries().size(), 3u) << "the lock of a file in between was left behind";
}

TEST_F(RunLockTest, aMissingFileOrLockFolder_saysWhy)
{
    RunLock run;
    std::string message;
    EXPECT_FALSE(run.take(locks(), path("files/missing.stj"), message));
    EXPECT_EQ(message.rfind("cannot read " + path("files/missing.stj") + ": ", 0), 0u) << message;
    EXPECT_FALSE(run.take(path("no-such-folder"), path("files/a.stj"), message));
    EXPECT_EQ(message.rfind("cannot make the lock file " + path("no-such-folder") + "/", 0), 0u) << message;
    EXPECT_TRUE(run.lockPaths().empty());
}
