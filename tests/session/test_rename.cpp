#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "core/paths.h"
#include "session/rename.h"

using namespace stampel;
namespace fs = std::filesystem;

namespace {

class RenameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
            ("stampel-rename-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

TEST_F(RenameTest, existingInputWithMissingTargetFolderIsAPathErrorNotAMissingFile)
{
    write(path("in.log"), "x");
    const auto e = RenameNoReplace(path("in.log"), path("no-such-dir/X.txt"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->number, 76);
    EXPECT_EQ(read(path("in.log")), "x");
}

TEST_F(RenameTest, namesOutsideAsciiAreRenamed)
{
    // UTF-8 paths, as the session window passes them: "Déjà.log" to "Übersicht€030514.txt".
    const auto utf8 = [this](const std::string& name) {
        const std::u8string folder = dir_.u8string();
        return std::string(folder.begin(), folder.end()) + "/" + name;
    };
    const auto native = [](const std::string& text) { return PathFromUtf8(text); };
    const std::string from = utf8("D\xC3\xA9j\xC3\xA0.log");
    const std::string to = utf8(
        "\xC3\x9C\x62\x65rsicht\xE2\x82\xAC"
        "030514.txt");
    std::ofstream(native(from), std::ios::binary) << "payload";

    EXPECT_EQ(RenameNoReplace(from, to), std::nullopt);
    EXPECT_FALSE(fs::exists(native(from)));
    std::ifstream in(native(to), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "payload");
}

#ifdef _WIN32
// A program that writes a log on Windows commonly holds it open without
// letting others delete or rename it: the rename fails and says why, naming
// the file, and both names stay as they were.
TEST_F(RenameTest, fileHeldOpenByAnotherProgramIsASharingFailureNamingIt)
{
    const std::string from = path("held.log");
    const std::string to = path("RPT261215.log");
    write(from, "line\n");
    const std::wstring wide = fs::path(from).wstring();
    const HANDLE held = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const auto failure = RenameNoReplace(from, to);
    CloseHandle(held);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number, 75);
    EXPECT_EQ(
        failure->description,
        "Path/File access error: " + from + " is open in another program, which does not let it be renamed");
    EXPECT_TRUE(fs::exists(from));
    EXPECT_FALSE(fs::exists(to));

    // Once the other program lets go, the same rename goes through.
    EXPECT_EQ(RenameNoReplace(from, to), std::nullopt);
}
#endif
