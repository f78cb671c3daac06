#include "platform/ProcessLaunch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace trovine {

void PrintTo(const CommandLineArgument& argument, std::ostream* out) {
    *out << "[" << argument.text << (argument.quoted ? "] quoted" : "]");
}

namespace {

TEST(SplitCommandLineTest, FollowsTheWindowsRunTimeRules) {
    using Args = std::vector<CommandLineArgument>;
    const std::pair<std::string, Args> cases[] = {
        {"a b\tc", {{"a"}, {"b"}, {"c"}}},
        {"  ", {}},
        {"\"a b\" c", {{"a b", true}, {"c"}}},
        {"a\"b c\"d", {{"ab cd", true}}},
        {"\"\" x", {{"", true}, {"x"}}},
        {"\"unterminated b", {{"unterminated b", true}}},
        {"a\\b c\\\\d", {{"a\\b"}, {"c\\\\d"}}},  // backslashes not before a quote
        {"a\\\"b", {{"a\"b"}}},                   // 1 backslash: a literal quote
        {"a\\\\\"b c\"", {{"a\\b c", true}}},     // 2: one backslash, the quote groups
        {"a\\\\\\\"b", {{"a\\\"b"}}},             // 3: one backslash and a quote
        {"\"C:\\dir\\\\\" x", {{"C:\\dir\\", true}, {"x"}}},
        {"a\nb", {{"a\nb"}}},  // only blanks and tabs separate
    };
    for (const auto& [text, arguments] : cases) {
        EXPECT_EQ(SplitCommandLine(text), arguments) << text;
    }
}

}  // namespace
}  // namespace trovine
