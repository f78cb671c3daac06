#include <gtest/gtest.h>

#include "Utils/Message.h"

namespace trovine {
namespace {

TEST(FormatText, FillsPrintfFormats) {
    EXPECT_EQ(FormatText("Cannot open file '%s'\n\n%s", "a.txt", "denied"),
              "Cannot open file 'a.txt'\n\ndenied");
    EXPECT_EQ(FormatText("%d: %s", 42, ""), "42: ");
    EXPECT_EQ(FormatText("%s", ""), "");
}

TEST(RaiseMessage, ThrowsTheTextAsMessageException) {
    try {
        RaiseMessage("Illegal file format");
        FAIL() << "no exception";
    } catch (const MessageException& e) {
        EXPECT_STREQ(e.what(), "Illegal file format");
        EXPECT_EQ(e.text(), "Illegal file format");
    }
}

}  // namespace
}  // namespace trovine
