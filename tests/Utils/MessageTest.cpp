/*
 * Checks printf-style formatting, raising a text as an exception and filling the placeholders %0
 * to %9 in a template. Substitution goes digit by digit over the whole text, so whether a
 * placeholder inside an argument gets filled depends on its digit.
 */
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
    // The exception is caught by hand because both of its accessors are compared, which
    // EXPECT_THROW alone would not allow.
    try {
        RaiseMessage("Illegal file format");
        FAIL() << "no exception";
    } catch (const MessageException& e) {
        EXPECT_STREQ(e.what(), "Illegal file format");
        EXPECT_EQ(e.text(), "Illegal file format");
    }
}

TEST(SubstitutePlaceholders, FillsSingleDigitsInOrder) {
    struct Case {
        const char* name;
        const char* templateText;
        std::initializer_list<std::string_view> arguments;
        const char* expected;
    };
    // With "%0" and the arguments "%1" and "one", step 0 gives "%1" and step 1 turns that into
    // "one". With "%1" and the arguments "zero" and "%0", step 0 finds nothing, step 1 gives "%0",
    // and no later step returns to digit 0.
    const Case cases[] = {
        {"swapped", "%1-%0", {"x", "y"}, "y-x"},
        {"only single digits", "%10", {"", "a"}, "a0"},
        {"missing arguments are empty", "[%0|%5|%9]", {"z"}, "[z||]"},
        {"every occurrence", "%0%0 %2", {"ab", "", "c"}, "abab c"},
        {"later steps fill earlier arguments", "%0", {"%1", "one"}, "one"},
        {"earlier steps do not fill later ones", "%1", {"zero", "%0"}, "%0"},
        {"editor template",
         "%1 %2 %3 %4",
         {"", "\"/a b/f.cpp\"", "12", "\"word\"", "0"},
         "\"/a b/f.cpp\" 12 \"word\" 0"},
        {"no placeholders", "100%", {"x"}, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubstitutePlaceholders(c.templateText, c.arguments), c.expected);
    }
    EXPECT_EQ(SubstitutePlaceholders("Cannot start editor.\n(%0)", {"/usr/bin/ed"}),
              "Cannot start editor.\n(/usr/bin/ed)");
}

}  // namespace
}  // namespace trovine
