#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "session/rename.h"

using namespace stampel;
namespace fs = std::filesystem;

namespace {

class RenameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("stampel-rename-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static void write(const std::string& p, const std::string& content)
    {
        std::ofstream(p, std::ios::binary) << content;
    }
    static std::string read(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

}  // namespace

TEST_F(RenameTest, renamesBesideItself)
{
    write(path("today.log"), "payload");
    EXPECT_EQ(RenameNoReplace(path("today.log"), path("LOG030514.TXT")), std::nullopt);
    EXPECT_FALSE(fs::exists(path("today.log")));
    EXPECT_EQ(read(path("LOG030514.TXT")), "payload");
}

TEST_F(RenameTest, existingTargetIsNeverReplaced)
{
    write(path("today.log"), "new data");
    write(path("LOG030514.TXT"), std::string("old\0data\r\n", 11));
    const auto e = RenameNoReplace(path("today.log"), path("LOG030514.TXT"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, 58);
    EXPECT_EQ(e->description, "File already exists");
    EXPECT_EQ(read(path("LOG030514.TXT")), std::string("old\0data\r\n", 11));
    EXPECT_EQ(read(path("today.log")), "new data");
}

TEST_F(RenameTest, missingInputIsError53AndMissingFolderIs76)
{
    auto e = RenameNoReplace(path("nothing.log"), path("X.txt"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, 53);

    e = RenameNoReplace(path("no-such-dir/in.log"), path("no-such-dir/X.txt"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, 76);
    EXPECT_EQ(e->description, "Path not found");
}

TEST_F(RenameTest, readOnlyFolderIsPermissionDenied)
{
#ifdef _WIN32
    GTEST_SKIP() << "a Windows folder's read-only attribute does not stop renaming in it";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    write(path("in.log"), "x");
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    const auto e = RenameNoReplace(path("in.log"), path("X.txt"));
    fs::permissions(dir_, fs::perms::owner_all);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, 70);
#endif
}
