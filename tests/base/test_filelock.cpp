// The lock that keeps a second program (a second start, a second --headless
// run on the same file) from running beside the first, and the resolved path
// and the identity the headless lock is named after. Also run under Wine, for
// the Windows form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/filelock.h"

using namespace stampel;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder in the temporary folder, named after the run's random seed and
// the test's name, so no two tests share a lock file; "sub" gives later tests a second folder for
// dot steps and hard links.
class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
            ("stampel-filelock-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sub");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

}  // namespace

TEST_F(FileLockTest, heldUntilReleased_aSecondLockIsBusy)
{
    const std::string lock = path("stampel.lock");
    FileLockHandle first = kNoFileLock;
    std::string why;
    ASSERT_EQ(lockFileForProcess(lock, first, why), FileLockResult::Locked) << why;
    EXPECT_NE(first, kNoFileLock);
    EXPECT_TRUE(fs::is_regular_file(lock)) << "a missing lock file is made";

    // A second open of the file stands for another program: it must not get in.
    FileLockHandle second = kNoFileLock;
    // Both handles come from this one process, so the lock must refuse a second open of the file
    // even within the same program, and the refused attempt must leave the handle at kNoFileLock.
    EXPECT_EQ(lockFileForProcess(lock, second, why), FileLockResult::Busy);
    EXPECT_EQ(second, kNoFileLock);

    releaseFileLock(first);
    ASSERT_EQ(lockFileForProcess(lock, second, why), FileLockResult::Locked) << why;
    releaseFileLock(second);
    releaseFileLock(kNoFileLock);  // nothing to let go of
}

// The parent folder does not exist, so the file cannot be made: the call reports CannotOpen rather
// than Busy, leaves the handle untouched and fills why.
TEST_F(FileLockTest, aLockFileThatCannotBeMade_saysWhy)
{
    FileLockHandle handle = kNoFileLock;
    std::string why;
    EXPECT_EQ(lockFileForProcess(path("no-such-folder/stampel.lock"), handle, why),
              FileLockResult::CannotOpen);
    EXPECT_EQ(handle, kNoFileLock);
    EXPECT_FALSE(why.empty());
}

// Two spellings of one file must resolve to the same absolute text; "sub/../." only works because
// SetUp made "sub". A missing file yields an empty string with a reason.
TEST_F(FileLockTest, resolvedPath_isAbsoluteWithoutDotSteps_andMissingFilesHaveNone)
{
    std::ofstream(path("jobs.stj")) << "[Stampel]\n";
    std::string why;
    const std::string direct = resolvedFilePath(path("jobs.stj"), why);
    const std::string roundabout = resolvedFilePath((dir_ / "sub" / ".." / "." / "jobs.stj").string(), why);
    ASSERT_FALSE(direct.empty()) << why;
    EXPECT_EQ(roundabout, direct);
    EXPECT_TRUE(fs::path(direct).is_absolute()) << direct;
    EXPECT_EQ(direct.find(".."), std::string::npos) << direct;
    // Compares what the paths lead to rather than their text, so the check holds even where the
    // resolved text spells the temporary folder differently from dir_.
    EXPECT_TRUE(fs::equivalent(fs::path(direct), dir_ / "jobs.stj"));

    // Cleared so that the non-empty check below proves the missing file, and not an earlier call,
    // set the reason.
    why.clear();
    EXPECT_EQ(resolvedFilePath(path("missing.stj"), why), "");
    EXPECT_FALSE(why.empty());
}

TEST_F(FileLockTest, aLockLetGoWithItsFile_leavesNothing_andCanBeTakenAgain)
{
    const std::string lock = path("stampel-run.lock");
    FileLockHandle first = kNoFileLock;
    std::string why;
    ASSERT_EQ(lockFileForProcess(lock, first, why), FileLockResult::Locked) << why;
    FileLockHandle second = kNoFileLock;
    EXPECT_EQ(lockFileForProcess(lock, second, why), FileLockResult::Busy);
    // Unlike releaseFileLock, this also deletes the lock file, so the next lock on the path has to
    // make it again.
    releaseAndRemoveFileLock(first, lock);
    EXPECT_FALSE(fs::exists(lock));
    ASSERT_EQ(lockFileForProcess(lock, second, why), FileLockResult::Locked) << why;
    releaseAndRemoveFileLock(second, lock);
    releaseAndRemoveFileLock(kNoFileLock, lock);  // nothing to let go of
}

TEST_F(FileLockTest, fileIdentity_isSharedByHardLinks_andNotByCopies)
{
    std::ofstream(path("jobs.stj")) << "[Stampel]\n";
    // The link lies in another folder under another name, so equal identities cannot come from the
    // path.
    fs::create_hard_link(dir_ / "jobs.stj", dir_ / "sub" / "linked.stj");
    fs::copy_file(dir_ / "jobs.stj", dir_ / "copy.stj");
    std::string why;
    const auto file = fileIdentity(path("jobs.stj"), why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(fileIdentity(path("sub/linked.stj"), why), file);
    // A copy holds the same bytes, so a different identity shows that the identity follows the
    // file itself and not its content.
    EXPECT_NE(fileIdentity(path("copy.stj"), why), file);
    EXPECT_NE(fileIdentity(path("sub"), why), file) << "a folder has an identity of its own";

    why.clear();
    EXPECT_FALSE(fileIdentity(path("missing.stj"), why));
    EXPECT_FALSE(why.empty());
}
