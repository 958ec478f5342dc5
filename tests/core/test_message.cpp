// The plain rules' messages: the English filled in from a template, the
// same as the sentences they replace, with arguments that stay as they are.

#include <gtest/gtest.h>

#include "core/message.h"

using namespace stampel;

TEST(Message, englishFillsEachPlaceholderOnce)
{
    struct Case {
        const char* name;
        Message message;
        std::string english;
    };
    const Message inner = STAMPEL_TEXT("test", "%1 by %2").arg("input file still open").arg("PID 7 (dd)");
    const Case cases[] = {
        {"no argument", STAMPEL_TEXT("test", "overdue"), "overdue"},
        {"in order", STAMPEL_TEXT("test", "%1 (%2)").arg("a").arg(58), "a (58)"},
        {"reordered", STAMPEL_TEXT("test", "%2, %1").arg("a").arg("b"), "b, a"},
        {"used twice", STAMPEL_TEXT("test", "%1/%1").arg("a"), "a/a"},
        // A path that holds a placeholder is not filled in again.
        {"argument with a placeholder", STAMPEL_TEXT("test", "%1: %2").arg("/data/%2.log").arg("x"),
         "/data/%2.log: x"},
        {"nested", STAMPEL_TEXT("test", "%1; %2").arg(inner).arg(STAMPEL_TEXT("test", "overdue")),
         "input file still open by PID 7 (dd); overdue"},
        {"missing argument", STAMPEL_TEXT("test", "%1 of %2").arg("a"), "a of %2"},
        {"no digit", STAMPEL_TEXT("test", "100% of %1").arg("a"), "100% of a"},
        {"a digit after one argument", STAMPEL_TEXT("test", "-%10").arg("2"), "-20"},
        {"plain text is kept as it is", Message::plain("50%1"), "50%1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message.english(), c.english) << c.name;
}

TEST(Message, equalByTextNotByWhereTheLiteralLies)
{
    const std::string context = "test";
    EXPECT_EQ(STAMPEL_TEXT("test", "%1").arg("a"), Message(context.c_str(), "%1").arg("a"));
    EXPECT_FALSE(STAMPEL_TEXT("test", "%1").arg("a") == STAMPEL_TEXT("test", "%1").arg("b"));
    EXPECT_FALSE(Message::plain("a") == STAMPEL_TEXT("test", "a"));
    EXPECT_TRUE(Message().empty());
}
