// The preamble and extension of a new name: nothing that leaves the input file's folder.

#include <gtest/gtest.h>

#include <string>

#include "core/paths.h"
#include "session/newname.h"
#include "session/sessionrule.h"

using namespace stampel;

namespace {

struct NamePartsCase {
    std::string preamble;
    std::string extension;
    const char* refusedPart;  // "preamble", "extension", or nullptr when both may be used
};

}  // namespace

TEST(CheckNewNameParts, refusesWhatWouldMoveTheFileElsewhere)
{
    const NamePartsCase cases[] = {
        {"EXP", "csv", nullptr},
        {"", "", nullptr},
        {"a.b", "tx.", nullptr},
        {"...", "...", nullptr},  // only "." and ".." name folders
        {".x", "..x", nullptr},
        {"Caf\xC3\xA9 ", "\xE2\x82\xAC", nullptr},
        {"../ESC", "txt", "preamble"},
        {"sub/P", "txt", "preamble"},
        {"a\\b", "txt", "preamble"},  // a Windows separator, refused everywhere
        {".", "txt", "preamble"},
        {"..", "txt", "preamble"},
        {std::string("P\0../x", 6), "txt", "preamble"},
        {"P", "a/b", "extension"},
        {"P", "\\", "extension"},
        {"P", ".", "extension"},
        {"P", "..", "extension"},
        {"P", std::string("t\0", 2), "extension"},
        {"../P", "..", "preamble"},  // the preamble is told first
    };
    for (const NamePartsCase& c : cases) {
        SCOPED_TRACE("preamble '" + c.preamble + "', extension '" + c.extension + "'");
        const auto problem = CheckNewNameParts(c.preamble, c.extension);
        if (!c.refusedPart) {
            EXPECT_FALSE(problem.has_value()) << problem->message.english();
            // What is allowed keeps the new name beside the input file.
            const std::string newPath = buildDatedName("/d/in.log", c.preamble, c.extension, {2026, 12, 15},
                                                       DateFormat::YYMMDD, 1, "/\\");
            EXPECT_EQ(ParentFolder(newPath, "/\\"), "/d") << newPath;
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->error, makeError(err::BadFileName));
        EXPECT_NE(problem->message.english().find(std::string("The new filename ") + c.refusedPart),
                  std::string::npos)
            << problem->message.english();
    }
}
