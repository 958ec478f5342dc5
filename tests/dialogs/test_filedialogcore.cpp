// The plain rules of the file dialogs: filter lists, flags, default extension
// and path splitting.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "dialogs/filedialogcore.h"

using namespace std::string_literals;
using namespace stampel;

namespace {

TEST(ConvertFilter, everyBarAndColonBecomesNulAndTwoNulsEndTheList)
{
    EXPECT_EQ(ConvertFilter("Settings (*.stj)|*.stj"), "Settings (*.stj)\0*.stj\0\0"s);
    EXPECT_EQ(ConvertFilter("Log Files(*.Log)|*.Log"), "Log Files(*.Log)\0*.Log\0\0"s);
    // The default filter keeps the blank in front of its pattern.
    EXPECT_EQ(ConvertFilter("All (*.*)| *.*"), "All (*.*)\0 *.*\0\0"s);
    // A colon separates as well, in a description as in a pattern.
    EXPECT_EQ(ConvertFilter("Time: now|a:b"), "Time\0 now\0a\0b\0\0"s);
    EXPECT_EQ(ConvertFilter(""), "\0\0"s);
}

TEST(FilterEntry, givesDescriptionNulPatternOfEntryN)
{
    const std::string two = ConvertFilter("Text (*.txt)|*.txt|Logs|*.log;*.Log");
    EXPECT_EQ(FilterEntry(two, 1), "Text (*.txt)\0*.txt"s);
    EXPECT_EQ(FilterEntry(two, 2), "Logs\0*.log;*.Log"s);
    EXPECT_EQ(FilterEntry(ConvertFilter("All (*.*)| *.*"), 1), "All (*.*)\0 *.*"s);
    EXPECT_EQ(FilterEntry(ConvertFilter("Settings (*.stj)|*.stj"), 1), "Settings (*.stj)\0*.stj"s);
}

TEST(FilterEntry, isEmptyOutOfRangeAndForEmptyLists)
{
    const std::string two = ConvertFilter("Text (*.txt)|*.txt|Logs|*.log");
    EXPECT_EQ(FilterEntry(two, 0), "");
    EXPECT_EQ(FilterEntry(two, -1), "");
    EXPECT_EQ(FilterEntry(two, 3), "");
    EXPECT_EQ(FilterEntry("", 1), "");
    EXPECT_EQ(FilterEntry(ConvertFilter(""), 1), "");
    // An empty description ends the list, as it does for the dialog.
    EXPECT_EQ(FilterEntry(ConvertFilter("|*.x"), 1), "");
    // A description without a pattern is one entry with an empty pattern.
    EXPECT_EQ(FilterEntry(ConvertFilter("Lonely"), 1), "Lonely\0"s);
    EXPECT_EQ(FilterEntry(ConvertFilter("Lonely"), 2), "");
    // The colon ends "Drive C" early, so the pairs shift: the pattern becomes
    // the second entry's description.
    const std::string colon = ConvertFilter("Drive C:|*.c");
    EXPECT_EQ(FilterEntry(colon, 1), "Drive C\0"s);
    EXPECT_EQ(FilterEntry(colon, 2), "*.c\0"s);
    EXPECT_EQ(FilterEntry(colon, 3), "");
}

TEST(FilterPairs, listsEachDescriptionWithItsPattern)
{
    EXPECT_EQ(FilterPairs(ConvertFilter("Text (*.txt)|*.txt|All| *.*")),
              (std::vector<FilterPair>{{"Text (*.txt)", "*.txt"}, {"All", " *.*"}}));
    // Without the closing NULs the last pair is incomplete and left out.
    EXPECT_EQ(FilterPairs("A\0*.a\0B\0*.b"s), (std::vector<FilterPair>{{"A", "*.a"}}));
}

// flags, readOnly, hideReadOnly, multiSelect, fileMustExist, expected
using OpenFlagsCase = std::tuple<int, bool, bool, bool, bool, int>;
class OpenFlags : public testing::TestWithParam<OpenFlagsCase> {};

TEST_P(OpenFlags, clearHookBitsAndAddOptionBits)
{
    const auto [flags, readOnly, hide, multi, mustExist, expected] = GetParam();
    EXPECT_EQ(FinalOpenFlags(flags, readOnly, hide, multi, mustExist), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenFlags,
                         testing::Values(
                             // What the program's Open dialogs pass: must exist, hide read-only.
                             OpenFlagsCase{0, false, true, false, true, 0x1004},
                             // The defaults.
                             OpenFlagsCase{0, false, false, false, true, 0x1000},
                             OpenFlagsCase{0, true, false, false, false, 0x1},
                             OpenFlagsCase{0, false, false, true, false, 0x200},
                             OpenFlagsCase{0, true, true, true, true, 0x1205},
                             // Hook and template bits go; other caller bits stay.
                             OpenFlagsCase{0x20 | 0x40, false, false, false, false, 0},
                             OpenFlagsCase{0x80000 | 0x60 | 0x8, false, true, false, false, 0x8000C}));

TEST(SaveFlags, alwaysHideReadOnlyAndAskWhenOverwritePrompt)
{
    // What the program's Save As dialogs pass.
    EXPECT_EQ(FinalSaveFlags(0, true), 0x6);
    EXPECT_EQ(FinalSaveFlags(0, false), 0x4);
    EXPECT_EQ(FinalSaveFlags(0x20 | 0x40 | 0x1, false), 0x5);
}

TEST(FileBufferSize, isThePlatformsPathLimitNotTheOld260)
{
    // Paths longer than 260 characters are common; the platforms take 4096 or more.
    EXPECT_GE(FileBufferSize(0x1004), 4096);
    EXPECT_GE(FileBufferSize(0x1204), 8192);
}

TEST(MatchPatterns, matchWhatTheWindowsDialogShows)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(MatchPatterns("*.stj"), (V{"*.stj"}));
    // "*.*" takes files without an extension too; the blank of the default filter goes.
    EXPECT_EQ(MatchPatterns(" *.*"), (V{"*"}));
    EXPECT_EQ(MatchPatterns("*.txt;*.doc"), (V{"*.txt", "*.doc"}));
    EXPECT_EQ(MatchPatterns("*.txt *.doc;"), (V{"*.txt", "*.doc"}));
    EXPECT_EQ(MatchPatterns(""), (V{"*"}));
    EXPECT_EQ(MatchPatterns("a[1].?"), (V{"a[[]1[]].?"}));
}

TEST(WithDefaultExtension, addsTheExtensionOnlyToANameWithoutOne)
{
    EXPECT_EQ(WithDefaultExtension("/jobs/night", "Stj", "/"), "/jobs/night.Stj");
    EXPECT_EQ(WithDefaultExtension("/jobs/night", ".log", "/"), "/jobs/night.log");
    EXPECT_EQ(WithDefaultExtension("/jobs/night.txt", "Stj", "/"), "/jobs/night.txt");
    EXPECT_EQ(WithDefaultExtension("/jobs/night", "", "/"), "/jobs/night");
    // The folder's dot does not count as the name's extension.
    EXPECT_EQ(WithDefaultExtension("/jobs.d/night", "log", "/"), "/jobs.d/night.log");
    EXPECT_EQ(WithDefaultExtension("C:\\jobs.d\\night", "log", "\\"), "C:\\jobs.d\\night.log");
    EXPECT_EQ(WithDefaultExtension("/jobs/", "log", "/"), "/jobs/");
}

// path with "\" separators, RetOnlyPath with slash, without, RetOnlyFilename
using PathCase = std::tuple<std::string, std::string, std::string, std::string>;
class PathSplit : public testing::TestWithParam<PathCase> {};

std::string withSlashes(std::string s)
{
    for (char& c : s) {
        if (c == '\\')
            c = '/';
    }
    return s;
}

TEST_P(PathSplit, backslashAsWritten)
{
    const auto& [path, folder, folderNoSlash, name] = GetParam();
    EXPECT_EQ(RetOnlyPath(path, true, "\\"), folder);
    EXPECT_EQ(RetOnlyPath(path, false, "\\"), folderNoSlash);
    EXPECT_EQ(RetOnlyFilename(path, "\\"), name);
}

TEST_P(PathSplit, sameWithForwardSlash)
{
    const auto& [path, folder, folderNoSlash, name] = GetParam();
    EXPECT_EQ(RetOnlyPath(withSlashes(path), true, "/"), withSlashes(folder));
    EXPECT_EQ(RetOnlyPath(withSlashes(path), false, "/"), withSlashes(folderNoSlash));
    EXPECT_EQ(RetOnlyFilename(withSlashes(path), "/"), withSlashes(name));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathSplit,
    testing::Values(PathCase{"C:\\data\\in.txt", "C:\\data\\", "C:\\data", "in.txt"},
                    PathCase{"C:\\data\\", "C:\\", "C:", ""}, PathCase{"C:\\in.txt", "C:\\", "C:", "in.txt"},
                    PathCase{"in.txt", "", "", "in.txt"}, PathCase{"", "", "", ""},
                    PathCase{"\\", "", "", ""},
                    PathCase{"\\\\srv\\share\\a.b", "\\\\srv\\share\\", "\\\\srv\\share", "a.b"}));

TEST(PathSplit, bothSeparatorsCountWhereBothAreGiven)
{
    EXPECT_EQ(RetOnlyPath("C:\\data/in.txt", true, "\\/"), "C:\\data/");
    EXPECT_EQ(RetOnlyFilename("C:/data\\in.txt", "\\/"), "in.txt");
    // The platform's own separators are the default.
    EXPECT_EQ(RetOnlyFilename("/jobs/night.stj"), "night.stj");
    EXPECT_EQ(RetOnlyPath("/jobs/night.stj"), "/jobs/");
}

}  // namespace
