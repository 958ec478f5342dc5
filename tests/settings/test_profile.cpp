// The INI document and its file reading and writing.

#include "settings/profile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

#include <csignal>

#include "test_profile_support.h"

namespace stampel {
namespace {

using settings_test::crlf;
using settings_test::readBytes;
using settings_test::runningAsRoot;
using settings_test::TempFolder;
using settings_test::writeBytes;
using ::testing::ElementsAre;

// ---------------------------------------------------------------- reading values

struct ValueCase {
    // The name becomes the generated test's suffix through the lambda passed to
    // INSTANTIATE_TEST_SUITE_P, so each one must be a distinct identifier.
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    // std::nullopt means value() must report the key as absent, which the cases keep apart from an
    // empty string that is present in the file.
    std::optional<std::string> expected;
};

class ProfileValue : public ::testing::TestWithParam<ValueCase> {};

// Each case parses its raw bytes and looks up one section and key. Comparing optionals checks both
// whether the key was found and its exact text.
TEST_P(ProfileValue, readsAsTheFormatSays)
{
    const ValueCase& c = GetParam();
    const auto doc = ProfileDocument::fromBytes(c.file);
    EXPECT_EQ(doc.value(c.section, c.key), c.expected);
}

// The cases pin down the reading rules: blanks around names and values are trimmed, and one
// matched pair of quotes is dropped. Names ignore case, and the first key or section of a name
// wins. CR, LF and CR LF all end lines, and a leading BOM is skipped. A NUL ends the value before
// trimming: in " \"x\0y\" " the closing quote is cut off, so no pair matches and the value is
// "\"x". The length 19 is passed explicitly because a literal with a NUL would otherwise stop
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileValue,
    ::testing::Values(
        ValueCase{"plain", "[S]\r\nK=abc\r\n", "S", "K", "abc"},
        ValueCase{"emptyValue", "[S]\r\nK=\r\n", "S", "K", ""},
        ValueCase{"blanksAroundValueDropped", "[S]\r\nK= \t abc def \t \r\n", "S", "K", "abc def"},
        ValueCase{"blanksAroundNamesIgnored", "  [ S ]  \r\n  K  =abc\r\n", "S", "K", "abc"},
        ValueCase{"doubleQuotesDropped", "[S]\r\nK= \"C:\\a b.txt\" \r\n", "S", "K", "C:\\a b.txt"},
        ValueCase{"singleQuotesDropped", "[S]\r\nK='x'\r\n", "S", "K", "x"},
        ValueCase{"onlyOnePairDropped", "[S]\r\nK=\"\"x\"\"\r\n", "S", "K", "\"x\""},
        ValueCase{"quotesInsideKept", "[S]\r\nK=\" x \"\r\n", "S", "K", " x "},
        ValueCase{"unmatchedQuotesKept", "[S]\r\nK=\"x'\r\n", "S", "K", "\"x'"},
        ValueCase{"loneQuoteKept", "[S]\r\nK=\"\r\n", "S", "K", "\""},
        ValueCase{"equalsInValueKept", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        ValueCase{"namesIgnoreCase", "[sEsSiOn1]\r\niNpUtFiLe=x\r\n", "SESSION1", "inputfile", "x"},
        ValueCase{"missingSection", "[S]\r\nK=x\r\n", "T", "K", std::nullopt},
        ValueCase{"missingKey", "[S]\r\nK=x\r\n", "S", "L", std::nullopt},
        ValueCase{"keyOfAnotherSection", "[S]\r\nK=x\r\n[T]\r\nL=y\r\n", "S", "L", std::nullopt},
        ValueCase{"keyBeforeAnySection", "K=x\r\n[S]\r\n", "S", "K", std::nullopt},
        ValueCase{"keyBeforeAnySectionNotEmptyName", "K=x\r\n", "", "K", std::nullopt},
        ValueCase{"commentIsNoKey", "[S]\r\n;K=x\r\n", "S", ";K", std::nullopt},
        ValueCase{"junkIgnored", "junk\r\n[S]\r\nmore junk\r\nK=x\r\n=y\r\n", "S", "K", "x"},
        ValueCase{"firstKeyWins", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
        ValueCase{"firstSectionWins", "[S]\r\nK=1\r\n[s]\r\nK=2\r\nL=3\r\n", "S", "L", std::nullopt},
        ValueCase{"lfLineEnds", "[S]\nA=1\nK=x\n", "S", "K", "x"},
        ValueCase{"noFinalLineEnd", "[S]\r\nK=x", "S", "K", "x"},
        ValueCase{"bomDropped", "\xEF\xBB\xBF[S]\r\nK=x\r\n", "S", "K", "x"},
        ValueCase{"crOnlyLineEnds", "[S]\rA=1\rK=x\r", "S", "K", "x"},
        ValueCase{"allThreeLineEndsMixed", "[T]\rK=1\n[S]\r\nA=1\rK=x\nL=y", "S", "K", "x"},
        ValueCase{"nulEndsTheValue", std::string("[S]\r\nK=/d/a\0b.txt\r\n", 19), "S", "K", "/d/a"},
        ValueCase{"nulBeforeTheClosingQuote", std::string("[S]\r\nK= \"x\0y\" \r\n", 16), "S", "K", "\"x"}),
    [](const auto& info) { return std::string(info.param.name); });

// getText caps its result at 199 characters, not bytes. The 250 two-byte characters come back as
// 398 bytes, quotes are stripped before counting, and a too-long default is capped the same way.
TEST(ProfileText, longValueComesBackAs199Characters)
{
    const std::string ascii(250, 'a');
    std::string accented;
    for (int i = 0; i < 250; ++i)
        accented += "\xC3\xA9";  // é, two bytes each
    const auto doc = ProfileDocument::fromBytes(
        crlf({"[S]", "A=" + ascii, "B=" + accented, "C=\"" + std::string(199, 'q') + "\""}));

    EXPECT_EQ(doc.getText("S", "A", ""), std::string(199, 'a'));
    EXPECT_EQ(doc.getText("S", "B", ""), accented.substr(0, 2 * 199));
    EXPECT_EQ(doc.getText("S", "C", ""), std::string(199, 'q'));  // the quotes do not count
    EXPECT_EQ(doc.getText("S", "Missing", "Min"), "Min");
    // The default goes through the same cap as a stored value.
    EXPECT_EQ(doc.getText("S", "Missing", ascii), std::string(199, 'a'));
}

// getInt takes the leading decimal integer of the trimmed, unquoted value and is not limited to 16
// bits.
TEST(ProfileInt, readsLeadingDecimalNumber)
{
    struct Case {
        const char* stored;
        long long expected;
    };
    // Worked cases: "12abc" stops at the first non-digit and gives 12, and "9.5" gives 9. Only a
    // minus sign is accepted, so "+5" and "--5" give 0. An empty stored value also gives 0, not
    // the default 99, because the default is used only when the key is missing.
    const Case cases[] = {
        {"5", 5},   {"-1", -1},   {"0012", 12},     {"12abc", 12},      {"1 2", 1},
        {"abc", 0}, {"", 0},      {"-", 0},         {"--5", 0},         {"+5", 0},
        {" 7 ", 7}, {"\"7\"", 7}, {"40000", 40000}, {"-32769", -32769}, {"9.5", 9},
    };
    for (const Case& c : cases) {
        const auto doc = ProfileDocument::fromBytes(crlf({"[S]", std::string("K=") + c.stored}));
        // The streamed text names the failing case, since the loop gives the cases no names of
        // their own.
        EXPECT_EQ(doc.getInt("S", "K", 99), c.expected) << "stored: " << c.stored;
    }

    // Forty nines do not fit in 64 bits. The checks ask only for a large magnitude with the right
    // sign, not a particular clamped value.
    const auto doc = ProfileDocument::fromBytes(
        crlf({"[S]", "Big=" + std::string(40, '9'), "Small=-" + std::string(40, '9')}));
    EXPECT_GT(doc.getInt("S", "Big", 0), 1'000'000'000LL);
    EXPECT_LT(doc.getInt("S", "Small", 0), -1'000'000'000LL);
    EXPECT_EQ(doc.getInt("S", "Missing", 42), 42);
    // A missing section also falls back to the default.
    EXPECT_EQ(doc.getInt("T", "K", -3), -3);
}

// Valid UTF-8 sequences are kept as they are. Any other byte is mapped on its own as Windows-1252
// into UTF-8, decided sequence by sequence, so mixed text converts only its invalid parts.
TEST(ProfileEncoding, bytesThatAreNotUtf8AreReadAsWindows1252)
{
    struct Case {
        std::string stored;
        std::string expected;
    };
    // An overlong, surrogate or truncated sequence is not converted as a whole: each of its bytes
    // becomes one character, so the three surrogate bytes give three characters.
    const Case cases[] = {
        {"Caf\xE9", "Caf\xC3\xA9"},  // é
        {"\x80 \x93q\x94", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},  // € “q”
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: same code
        {"\xFF", "\xC3\xBF"},  // ÿ
        {"Caf\xC3\xA9 \xE9", "Caf\xC3\xA9 \xC3\xA9"},  // UTF-8 and ANSI mixed
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},  // overlong form: not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // a surrogate: not UTF-8
        {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},  // cut short
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four-byte UTF-8 kept
    };
    for (const Case& c : cases) {
        const auto doc = ProfileDocument::fromBytes("[S]\r\nK=" + c.stored + "\r\n");
        // PrintToString shows the stored bytes escaped in the failure message.
        EXPECT_EQ(doc.value("S", "K"), c.expected) << ::testing::PrintToString(c.stored);
    }
}

// Text with a UTF-16 byte order mark is decoded into UTF-8 for value(). toBytes must reproduce the
// original bytes exactly, mark and byte order included.
TEST(ProfileEncoding, utf16WithAByteOrderMarkIsReadAndWrittenBackInItsOwnEncoding)
{
    // "[S]" CR LF "K=Café 😀" CR LF: é in one unit, the face as a surrogate pair.
    const std::u16string text = u"[S]\r\nK=Caf\u00E9 \U0001F600\r\n";
    // The same text is built once as little-endian and once as big-endian, each with its matching
    // mark.
    for (const bool bigEndian : {false, true}) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        // Each 16-bit unit is split into two bytes in the chosen order; the emoji contributes two
        // units, its surrogate pair.
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        auto doc = ProfileDocument::fromBytes(bytes);
        EXPECT_EQ(doc.value("S", "K"), "Caf\xC3\xA9 \xF0\x9F\x98\x80") << "big-endian " << bigEndian;
        // An unmodified document round-trips byte for byte.
        EXPECT_EQ(doc.toBytes(), bytes) << "big-endian " << bigEndian;

        // A value written into it is written in the file's own encoding too.
        doc.setValue("S", "L", "\xE2\x82\xAC");
        // Reading the saved bytes back proves the new value was encoded in UTF-16 rather than
        // appended as UTF-8. The next check shows the byte order mark is unchanged.
        const auto reread = ProfileDocument::fromBytes(doc.toBytes());
        EXPECT_EQ(reread.value("S", "L"), "\xE2\x82\xAC");
        EXPECT_EQ(doc.toBytes().substr(0, 2), bytes.substr(0, 2));
    }
}

// ---------------------------------------------------------------- writing values

TEST(ProfileSetValue, replacesOnlyTheValueAndKeepsEveryOtherLine)
{
    // The input mixes a comment, a key before any section, blank lines, junk and a padded key
    // name, all of which must survive a write untouched.
    const std::string before =
        crlf({"; written by hand", "Loose=1", "[Stampel]", "NumSessions=3", "", "[Session1]",
              "  inputFILE = \"old\"", "; comment", "junk line", "Hour=4", "", "[Other]", "X=y"});
    auto doc = ProfileDocument::fromBytes(before);
    // The section and key are found case-insensitively. Only the text after '=' is replaced, so
    // the key's own spelling and the blanks before '=' stay, while the old quotes and the blank
    // after '=' go.
    doc.setValue("SESSION1", "InputFile", "C:\\new.txt");
    doc.setValue("stampel", "numsessions", "2");

    EXPECT_EQ(doc.toBytes(),
              crlf({"; written by hand", "Loose=1", "[Stampel]", "NumSessions=2", "", "[Session1]",
                    "  inputFILE =C:\\new.txt", "; comment", "junk line", "Hour=4", "", "[Other]", "X=y"}));
}

TEST(ProfileSetValue, addsKeyAfterLastKeyLineOfItsSection)
{
    // Trailing comments and blank lines after the last key stay after any added keys.
    auto doc = ProfileDocument::fromBytes(
        crlf({"[A]", "K1=1", "; note", "K2=2", "; trailing note", "", "", "[B]", "X=1"}));
    doc.setValue("a", "K3", "3");
    // K4 lands after K3, because K3 is now the section's last key line.
    doc.setValue("A", "K4", "4");
    EXPECT_EQ(
        doc.toBytes(),
        crlf({"[A]", "K1=1", "; note", "K2=2", "K3=3", "K4=4", "; trailing note", "", "", "[B]", "X=1"}));
    EXPECT_EQ(doc.value("A", "K3"), "3");
    EXPECT_EQ(doc.value("A", "K1"), "1");

    // A section without keys gets its first key right after its own line.
    auto empty = ProfileDocument::fromBytes(crlf({"[A]", "", "[B]"}));
    // With no key line to follow, the new key goes directly under the section header, before the
    // blank line.
    empty.setValue("A", "K", "v");
    EXPECT_EQ(empty.toBytes(), crlf({"[A]", "K=v", "", "[B]"}));
}

TEST(ProfileSetValue, addsMissingSectionAtTheEnd)
{
    // A default-built document writes no bytes at all.
    ProfileDocument doc;
    EXPECT_EQ(doc.toBytes(), "");
    // An empty value is still written, as "K=".
    doc.setValue("S", "K", "");
    doc.setValue("T", "L", "x");
    doc.setValue("S", "M", "y");
    // Sections are appended in the order they are first written. A later key for S goes after S's
    // last key, ahead of [T].
    EXPECT_EQ(doc.toBytes(), crlf({"[S]", "K=", "M=y", "[T]", "L=x"}));

    // Keys before any section belong to none: the section is still added.
    auto loose = ProfileDocument::fromBytes("K=1\n");
    // The loose K=1 belongs to no section, so a new [S] is appended. The input's LF line end is
    // rewritten as CR LF.
    loose.setValue("S", "K", "2");
    EXPECT_EQ(loose.toBytes(), crlf({"K=1", "[S]", "K=2"}));
}

TEST(ProfileSetValue, writesIntoTheFirstOfTwoSectionsOfOneName)
{
    auto doc = ProfileDocument::fromBytes(crlf({"[S]", "K=1", "[s]", "K=2"}));
    // Both writes go to the first [S]; the second section, spelled [s], is left as it was.
    doc.setValue("S", "K", "a");
    doc.setValue("S", "L", "b");
    EXPECT_EQ(doc.toBytes(), crlf({"[S]", "K=a", "L=b", "[s]", "K=2"}));
}

// lines[0] is [Big] and lines[1..100] hold Key0..Key99, so Key50 sits at index 51 and the
// duplicate KEY7 at 101. New is inserted at 102, which moves [S150] to 103 + 150, and its key goes
// right after it at 103 + 151.
TEST(ProfileSetValue, largeSectionsAndManySectionsKeepTheRules)
{
    // Past a few keys a section is searched through its index: same answers.
    std::vector<std::string> lines = {"[Big]"};
    for (int i = 0; i < 100; ++i)
        lines.push_back("Key" + std::to_string(i) + "=" + std::to_string(i));
    lines.push_back("KEY7=duplicate");
    for (int i = 0; i < 300; ++i)
        lines.push_back("[S" + std::to_string(i) + "]");
    lines.push_back("[big]");
    lines.push_back("Key0=second section");
    auto doc = ProfileDocument::fromBytes(crlf(lines));

    // The duplicate KEY7 at the end of the section is ignored because the first key wins.
    EXPECT_EQ(doc.value("BIG", "key7"), "7");
    // Both spellings reach the first [Big]; the second [big] section is never searched.
    EXPECT_EQ(doc.value("big", "KEY99"), "99");
    // [S299] has no keys, and the lookup must still end cleanly at the following [big].
    EXPECT_EQ(doc.value("s299", "x"), std::nullopt);
    doc.setValue("Big", "key50", "fifty");
    doc.setValue("Big", "New", "n");
    doc.setValue("s150", "K", "v");
    EXPECT_EQ(doc.value("Big", "Key50"), "fifty");
    EXPECT_EQ(doc.value("Big", "new"), "n");
    EXPECT_EQ(doc.value("S150", "k"), "v");

    lines[51] = "Key50=fifty";
    lines.insert(lines.begin() + 102, "New=n");  // after the duplicate: it is a key line too
    lines.insert(lines.begin() + 103 + 151, "K=v");
    EXPECT_EQ(doc.toBytes(), crlf(lines));
}

// Each CR and LF in a value is written as one space, so "a\r\n" becomes "a" followed by two
// spaces. The embedded section header therefore never becomes a line of its own.
TEST(ProfileSetValue, lineBreaksInAValueNeverMakeLinesOfTheirOwn)
{
    ProfileDocument doc;
    doc.setValue("Session1", "Preamble", "a\r\n[Stampel]\nNumSessions=999");
    const auto reread = ProfileDocument::fromBytes(doc.toBytes());
    EXPECT_EQ(reread.value("Stampel", "NumSessions"), std::nullopt);
    EXPECT_EQ(reread.value("Session1", "Preamble"), "a  [Stampel] NumSessions=999");
}

// Writing truncates at a NUL, matching what reading returns, so the bytes after it are never
// stored.
TEST(ProfileSetValue, aValueIsWrittenUpToANulAsItReadsBack)
{
    ProfileDocument doc;
    doc.setValue("S", "K", std::string("/d/a\0b.txt", 10));
    EXPECT_EQ(doc.toBytes(), crlf({"[S]", "K=/d/a"}));
}

// Output always drops the BOM, ends every line, the last one included, with CR LF, and converts
// the Windows-1252 byte to UTF-8.
TEST(ProfileBytes, writesEveryLineWithCrLfInUtf8)
{
    const auto doc = ProfileDocument::fromBytes("\xEF\xBB\xBF[S]\nK=\xE9\r\n\r\nlast");
    EXPECT_EQ(doc.toBytes(), crlf({"[S]", "K=\xC3\xA9", "", "last"}));
}

// ---------------------------------------------------------------- files

class ProfileFile : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test gets its own TempFolder.
    TempFolder folder;

    // The sample saves as exactly "[Stampel]\r\nNumSessions=1\r\n", which the file tests compare
    // against.
    static ProfileDocument sample()
    {
        ProfileDocument doc;
        doc.setValue("Stampel", "NumSessions", "1");
        return doc;
    }
};

// A missing file is not an error, but it clears the document passed in: the earlier [S] content is
// gone.
TEST_F(ProfileFile, missingFileReadsAsEmptyDocument)
{
    auto doc = ProfileDocument::fromBytes("[S]\r\nK=1\r\n");
    EXPECT_EQ(readProfileFile(folder.file("none.stj"), doc), std::nullopt);
    EXPECT_EQ(doc.toBytes(), "");
    EXPECT_EQ(readProfileFile(folder.file("no-folder/none.stj"), doc), std::nullopt);
}

// A folder given as the path fails with the same error for reading and for writing.
TEST_F(ProfileFile, folderInsteadOfFileIsAnError)
{
    ProfileDocument doc;
    EXPECT_EQ(readProfileFile(folder.text(), doc), makeError(err::PathFileAccessError));
    EXPECT_EQ(writeProfileFile(folder.text(), sample()), makeError(err::PathFileAccessError));
}

TEST_F(ProfileFile, writesNewFileReadBackAlikeAndLeavesNoTemporaryFile)
{
    const std::string path = folder.file("new.stj");
#ifndef _WIN32
    // A fixed umask makes the expected 0644 mode of the new file predictable. The old mask is
    // restored right after the save so it does not leak into other tests.
    const mode_t oldMask = ::umask(022);
#endif
    const auto e = writeProfileFile(path, sample());
#ifndef _WIN32
    ::umask(oldMask);
#endif
    ASSERT_EQ(e, std::nullopt);

    EXPECT_EQ(readBytes(path), "[Stampel]\r\nNumSessions=1\r\n");
    ProfileDocument doc;
    ASSERT_EQ(readProfileFile(path, doc), std::nullopt);
    EXPECT_EQ(doc.getInt("Stampel", "NumSessions", 0), 1);
    // Only the saved file is left, so any temporary file used for the save is gone.
    EXPECT_THAT(folder.entries(), ElementsAre("new.stj"));
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
#endif
}

// Paths are UTF-8 strings; pathFromUtf8 converts them for std::filesystem.
TEST_F(ProfileFile, namesOutsideAsciiAreReadAndWritten)
{
    // "Café €.stj" in a folder "Sessões": UTF-8 text all the way to the file system.
    std::filesystem::create_directory(settings_test::pathFromUtf8(folder.file("Sess\xC3\xB5\x65s")));
    const std::string path = folder.file("Sess\xC3\xB5\x65s/Caf\xC3\xA9 \xE2\x82\xAC.stj");
    ASSERT_EQ(writeProfileFile(path, sample()), std::nullopt);
    EXPECT_EQ(readBytes(path), "[Stampel]\r\nNumSessions=1\r\n");
    // The second save replaces an existing file, which may take a different path through the save
    // than creating one.
    ASSERT_EQ(writeProfileFile(path, sample()), std::nullopt);  // replacing it too

    ProfileDocument doc;
    ASSERT_EQ(readProfileFile(path, doc), std::nullopt);
    EXPECT_EQ(doc.getInt("Stampel", "NumSessions", 0), 1);
    EXPECT_THAT(folder.entries(), ElementsAre("Sess\xC3\xB5\x65s"));
    // After two saves the subfolder still holds exactly one entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(
                                settings_test::pathFromUtf8(folder.file("Sess\xC3\xB5\x65s"))),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ProfileFile, replacingKeepsPermissionBits)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no POSIX permission bits";
#else
    // The unusual 0604 shows that the old permission bits are copied, not recomputed from the
    // umask.
    for (const mode_t mode : {0600u, 0640u, 0604u}) {
        const std::string path = folder.file("perm.stj");
        writeBytes(path, "old\r\n");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(writeProfileFile(path, sample()), std::nullopt);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(readBytes(path), "[Stampel]\r\nNumSessions=1\r\n");
    }
#endif
}

// The save must write the file a link points to and leave the link itself in place, for both
// absolute and relative links.
TEST_F(ProfileFile, symbolicLinkIsWrittenThroughAndStaysALink)
{
    // Under Wine the file a link names is now and then not the one written
    // (seen once in a few runs): what Windows does is left unproven there.
    if (settings_test::runningUnderWine())
        GTEST_SKIP() << "Wine names a link's final file inconsistently";
    namespace fs = std::filesystem;
    using settings_test::isSymlink;
    using settings_test::makeSymlink;
    fs::create_directory(folder.path() / "real");
    const std::string target = folder.file("real/settings.stj");
    writeBytes(target, "old\r\n");
    const std::string absoluteLink = folder.file("absolute.stj");
    const std::string relativeLink = folder.file("relative.stj");
    // The links go first: under Wine a link whose file is gone can no longer
    // be seen, so nothing could remove it.
    struct RemoveLinks {
        std::vector<std::string> links;
        // Errors are collected in ec, so the cleanup never throws from a destructor, and it runs
        // even when the test skips or fails early.
        ~RemoveLinks()
        {
            std::error_code ec;
            for (const auto& link : links)
                fs::remove(settings_test::pathFromUtf8(link), ec);
        }
    } removeLinks{{absoluteLink, relativeLink}};
    // The first link decides whether links can be made at all. After that, failing to make the
    // relative one is a test failure, not a skip.
    if (!makeSymlink(target, absoluteLink))
        GTEST_SKIP() << "this system makes no symbolic links here";
    ASSERT_TRUE(makeSymlink("real/settings.stj", relativeLink));

    for (const std::string& link : {absoluteLink, relativeLink}) {
        // The target is reset before each link, so each save is checked on its own.
        writeBytes(target, "old\r\n");
        ASSERT_EQ(writeProfileFile(link, sample()), std::nullopt);
        EXPECT_TRUE(isSymlink(link));
        EXPECT_EQ(readBytes(target), "[Stampel]\r\nNumSessions=1\r\n");
    }
    // The real folder holds only the target: no temporary file is left beside it, and the link was
    // not turned into a file there.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "real"), fs::directory_iterator()), 1);
}

// Saving through a dangling link creates the missing file at the place the link names, relative to
// the link's folder.
TEST_F(ProfileFile, linkToAFileNotYetThereMakesThatFile)
{
    if (settings_test::runningUnderWine())
        GTEST_SKIP() << "Wine shows a link to a missing file as no file at all";
    std::filesystem::create_directory(folder.path() / "real");
    const std::string dangling = folder.file("dangling.stj");
    if (!settings_test::makeSymlink("real/later.stj", dangling))
        GTEST_SKIP() << "this system makes no symbolic links here";
    ASSERT_EQ(writeProfileFile(dangling, sample()), std::nullopt);
    EXPECT_TRUE(settings_test::isSymlink(dangling));
    EXPECT_EQ(readBytes(folder.file("real/later.stj")), "[Stampel]\r\nNumSessions=1\r\n");
}

#ifdef _WIN32

TEST_F(ProfileFile, readOnlyFileIsNotReplaced)
{
    const std::string path = folder.file("locked.stj");
    writeBytes(path, "old\r\n");
    // The read-only attribute: what Windows has in place of the write bits.
    std::filesystem::permissions(settings_test::pathFromUtf8(path), std::filesystem::perms::owner_read);

    // The read-only attribute must be reported as PermissionDenied, with the old contents and no
    // temporary file left behind.
    EXPECT_EQ(writeProfileFile(path, sample()), makeError(err::PermissionDenied));
    EXPECT_EQ(readBytes(path), "old\r\n");
    EXPECT_THAT(folder.entries(), ElementsAre("locked.stj"));
}

TEST_F(ProfileFile, readOnlyFolderIsAnError)
{
    GTEST_SKIP() << "a Windows folder's read-only attribute does not stop writing into it";
}

#else

using settings_test::errorNumberInChild;

TEST_F(ProfileFile, readOnlyFileIsNotReplaced)
{
    ::chmod(folder.path().c_str(), 0777);
    const std::string path = folder.file("locked.stj");
    writeBytes(path, "old\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    // The save runs in a child; -1 means the child could not give up root, and otherwise the value
    // is the error number, 0 on success.
    const int number = errorNumberInChild([&] { return writeProfileFile(path, sample()); });
    ASSERT_NE(number, -1) << "could not run without root's rights";
    // The save refuses even though the writable folder would allow replacing the file, so the
    // file's write bits are checked.
    EXPECT_EQ(number, err::PermissionDenied);
    // Nobody may write it: read-only for the superuser too.
    EXPECT_EQ(writeProfileFile(path, sample()), makeError(err::PermissionDenied));

    // Someone else's file that only its owner may write.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Running as root, the file is root's, so the unprivileged child may not write it. Otherwise
    // the child is the owner and succeeds.
    EXPECT_EQ(errorNumberInChild([&] { return writeProfileFile(path, sample()); }),
              runningAsRoot() ? err::PermissionDenied : 0);
    EXPECT_EQ(readBytes(path), runningAsRoot() ? "old\r\n" : "[Stampel]\r\nNumSessions=1\r\n");
    EXPECT_THAT(folder.entries(), ElementsAre("locked.stj"));
}

TEST_F(ProfileFile, readOnlyFolderIsAnError)
{
    // The file itself is writable by anyone; only the folder is made read-only.
    const std::string path = folder.file("any.stj");
    writeBytes(path, "old\r\n");
    ::chmod(path.c_str(), 0666);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);

    const int number = errorNumberInChild([&] { return writeProfileFile(path, sample()); });
    ASSERT_NE(number, -1) << "could not run without root's rights";
    // Even with a writable file, a read-only folder makes the save fail and leaves the old bytes.
    EXPECT_EQ(number, err::PermissionDenied);
    EXPECT_EQ(readBytes(path), "old\r\n");
    EXPECT_THAT(folder.entries(), ElementsAre("any.stj"));
}

#endif

TEST_F(ProfileFile, missingFolderIsPathNotFound)
{
    // A missing folder gives PathNotFound and creates nothing, not even that folder.
    const auto e = writeProfileFile(folder.file("no-folder/x.stj"), sample());
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(*e, makeError(err::PathNotFound));
    EXPECT_TRUE(folder.entries().empty());

    writeBytes(folder.file("plain"), "");
    // A regular file used as a folder also gives PathNotFound; only the number is compared here.
    const auto notAFolder = writeProfileFile(folder.file("plain/x.stj"), sample());
    ASSERT_TRUE(notAFolder.has_value());
    EXPECT_EQ(notAFolder->number, err::PathNotFound);
}

TEST_F(ProfileFile, failedWriteKeepsTheOldFileWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "no file size limit on Windows to stop a write part way";
#else
    const std::string path = folder.file("big.stj");
    writeBytes(path, "old\r\n");
    ProfileDocument doc;
    // A thousand sections of over 100 bytes each run far past the 4096-byte limit set below.
    for (int k = 0; k < 1000; ++k)
        doc.setValue("Session" + std::to_string(k), "InputFile", std::string(100, 'x'));

    // A file size limit stops the write part way, as a full disk would.
    const int number = errorNumberInChild([&] { return writeProfileFile(path, doc); },
                                          /*unprivileged=*/false,
                                          [] {
                                              // Ignoring SIGXFSZ makes the oversized write fail
                                              // with an error instead of killing the child.
                                              std::signal(SIGXFSZ, SIG_IGN);
                                              const rlimit limit{4096, 4096};
                                              ::setrlimit(RLIMIT_FSIZE, &limit);
                                          });
    // The failed save must leave the old file whole and remove its partial temporary file.
    EXPECT_GT(number, 0);
    EXPECT_EQ(readBytes(path), "old\r\n");
    EXPECT_THAT(folder.entries(), ElementsAre("big.stj"));
#endif
}

TEST_F(ProfileFile, folderThatMakesNoFilesIsAnAccessErrorNotAMissingPath)
{
#ifdef _WIN32
    GTEST_SKIP() << "no folder on Windows is there but refuses every new file";
#else
    // The save must not mistake "no such file" from this folder for a missing path.
    if (!std::filesystem::is_directory("/proc/self"))
        GTEST_SKIP() << "no /proc here";
    // /proc exists, and says "no such file" to a new one.
    EXPECT_EQ(writeProfileFile("/proc/x.stj", sample()), makeError(err::PathFileAccessError));
#endif
}

TEST_F(ProfileFile, saveRemovesTemporaryFilesThatKilledSavesLeft)
{
    // Process ids that no process has: above every system's limit.
    const std::string gone = "4000000001";
    // On POSIX the parent of the test process is running; on Windows the test's own process is.
    const std::string alive = std::to_string(
#ifdef _WIN32
        ::GetCurrentProcessId()
#else
        ::getppid()
#endif
    );
    const std::vector<std::string> stale = {".s.stj." + gone + ".0.tmp", ".s.stj." + gone + ".7.tmp"};
    // Kept names differ from the stale form in one way each: a live process, another file's name,
    // a non-numeric id, a missing counter, no leading dot, or another suffix.
    std::vector<std::string> kept = {".s.stj." + alive + ".0.tmp",  // a save under way in a process that runs
                                     ".other.stj." + gone + ".0.tmp",  // another file's
                                     ".s.stj.x.0.tmp",
                                     ".s.stj." + gone + ".tmp",
                                     "s.stj." + gone + ".0.tmp",
                                     "s.stj.bak"};
    for (const auto& name : stale)
        writeBytes(folder.file(name), "half");
    for (const auto& name : kept)
        writeBytes(folder.file(name), "keep");
#ifndef _WIN32
    // Another user's is theirs to remove.
    if (runningAsRoot()) {
        // This stale-looking file is given to uid 12345, so a save running as root must still
        // leave it.
        kept.push_back(".s.stj." + gone + ".3.tmp");
        writeBytes(folder.file(kept.back()), "theirs");
        ASSERT_EQ(::chown(folder.file(kept.back()).c_str(), 12345, 12345), 0);
    }
#endif
    const std::string path = folder.file("s.stj");
    writeBytes(path, "old\r\n");

    ASSERT_EQ(writeProfileFile(path, sample()), std::nullopt);
    std::vector<std::string> expected = kept;
    expected.push_back("s.stj");
    // Both lists are sorted before comparing, so the order of the folder's entries does not
    // matter.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.entries(), expected);
    EXPECT_EQ(readBytes(path), "[Stampel]\r\nNumSessions=1\r\n");
}

#ifndef _WIN32

// The owner, group and mode of a saved file, as a save must leave them.
struct OwnerCase {
    const char* name;
    // Applied to the test's own folder, to control whether the saver may create or replace files
    // there.
    mode_t folderMode;
    uid_t owner;  // of the file before the save
    gid_t group;
    mode_t fileMode;
    bool savedByNobody;  // else by root
};

class ProfileOwner : public ::testing::TestWithParam<OwnerCase> {};

// The old content is longer than the new, so a save that writes in place must also truncate.
TEST_P(ProfileOwner, saveKeepsOwnerGroupAndModeOrWritesInPlace)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "only root can give a file to another user";
    const OwnerCase& c = GetParam();
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
    const std::string path = folder.file("shared.stj");
    writeBytes(path, "old content, longer than the new one\r\n");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);

    ProfileDocument doc;
    doc.setValue("Stampel", "NumSessions", "1");
    // Saves marked savedByNobody run in an unprivileged child. Root saves run here, where value_or
    // gives a default-built Error on success, whose number the next checks expect to be 0.
    const int number = c.savedByNobody
        ? settings_test::errorNumberInChild([&] { return writeProfileFile(path, doc); })
        : writeProfileFile(path, doc).value_or(Error{}).number;
    ASSERT_NE(number, -1) << "could not run without root's rights";
    EXPECT_EQ(number, 0);
    EXPECT_EQ(readBytes(path), "[Stampel]\r\nNumSessions=1\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.owner);
    EXPECT_EQ(st.st_gid, c.group);
    EXPECT_EQ(st.st_mode & 07777, c.fileMode);
    EXPECT_THAT(folder.entries(), ElementsAre("shared.stj"));
}

// In the first two cases the unprivileged saver may write the root-owned file but must not replace
// it, since a new file would belong to the saver. In the third, root's save must return ownership
// to uid 12345 and group 12346.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileOwner,
    ::testing::Values(
        // Someone else's file that anyone may write: rewritten in place, never given away.
        OwnerCase{"othersWritableFile", 0777, 0, 0, 0666, true},
        // A sticky folder lets only the owner replace a file, but the file may be written.
        OwnerCase{"othersFileInAStickyFolder", 01777, 0, 0, 0666, true},
        // Root saving another user's file gives the new file back to its owner.
        OwnerCase{"savedByRootForItsOwner", 0755, 12345, 12346, 0640, false}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

}  // namespace
}  // namespace stampel
