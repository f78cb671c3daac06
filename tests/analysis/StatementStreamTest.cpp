#include "analysis/StatementStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Message.h"
#include "tests/analysis/WordListing.h"

namespace trovine {
namespace {

// Every token but white space outside a preprocessor line, as «kind@line depth
// [statement start, declaration start] {context}» with offsets into text, then
// «error: MESSAGE» when the stream fails.
std::vector<std::string> Walk(std::string_view text, bool passWhiteSpace) {
    std::vector<std::string> tokens;
    const auto offset = [&text](const char* at) {
        return at == nullptr ? std::string("-") : std::to_string(at - text.data());
    };
    try {
        StatementStream stream(text.data(), text.data() + text.size());
        if (passWhiteSpace) {
            stream.passWhiteSpace();
        }
        for (; stream.hasToken(); stream.next()) {
            if (stream.kind() == kWhiteSpace) {
                continue;
            }
            tokens.push_back(
                std::to_string(stream.kind()) + "@" + std::to_string(stream.line()) + " " +
                std::to_string(stream.depth()) + " [" + offset(stream.statementStart()) + ", " +
                offset(stream.declarationStart()) + "] {" + offset(stream.contextStart()) + ", " +
                offset(stream.contextEnd()) + "}");
        }
    } catch (const MessageException& e) {
        tokens.push_back("error: " + e.text());
    }
    return tokens;
}

// A walk that passes white space sees every other token as one that stops at every
// token does, with the same statement and declaration starts, depth, line and context,
// and fails the same way. Generated texts of blanks, line ends of every form, line
// continuations, preprocessor lines, separators, literals and comments.
TEST(StatementStreamTest, PassingWhiteSpaceChangesNoOtherToken) {
    const std::vector<std::string> fragments = {
        " ",        "\t",    "\n",      "\r\n", "\r",      "\\\n",   "\\\r\n",   "#",
        "#define ", "# if ", "{",       "}",    "(",       ")",      ";",        ":",
        ",",        "::",    "->",      ".",    "*",       "&",      "class ",   "a",
        "CView",    "42",    "\"s t\"", "'c'",  "/* c */", "// c\n", "\"open\n", "\f\v",
    };
    testing::FragmentTexts texts(fragments, 24, 20261217);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = texts.Next();
        ASSERT_EQ(Walk(text, true), Walk(text, false)) << testing::Escaped(text);
    }
}

}  // namespace
}  // namespace trovine
