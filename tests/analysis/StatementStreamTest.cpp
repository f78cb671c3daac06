#include "analysis/StatementStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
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

// A token where a walk stands, as «start-end kind@line:column depth [statement start,
// declaration start] {context} class flags continued directive-body», offsets into text.
std::string Standing(const StatementStream& stream, std::string_view text) {
    const auto offset = [&text](const char* at) {
        return at == nullptr ? std::string("-") : std::to_string(at - text.data());
    };
    return offset(stream.tokenStart()) + "-" + offset(stream.tokenEnd()) + " " +
           std::to_string(stream.kind()) + "@" + std::to_string(stream.line()) + ":" +
           offset(stream.lineStart()) + " " + std::to_string(stream.depth()) + " [" +
           offset(stream.statementStart()) + ", " + offset(stream.declarationStart()) + "] {" +
           offset(stream.contextStart()) + ", " + offset(stream.contextEnd()) + ", " +
           std::to_string(stream.contextLine()) + "} " + (stream.isClass() ? "C" : "-") +
           (stream.previousWasClass() ? "P" : "-") + (stream.token().continued ? "+" : "-") +
           (stream.inDirectiveBody() ? "D" : "-");
}

// Every token a walk stands on, then «error: MESSAGE» when the stream fails; the walk
// moves with next() or with nextPassingNested(word, limit).
std::vector<std::string> WalkPassing(std::string_view text, bool nested, std::string_view word,
                                     const char* limit) {
    std::vector<std::string> tokens;
    try {
        StatementStream stream(text.data(), text.data() + text.size());
        stream.passWhiteSpace();
        while (stream.hasToken()) {
            tokens.push_back(Standing(stream, text));
            if (nested) {
                stream.nextPassingNested(word, limit);
            } else {
                stream.next();
            }
        }
    } catch (const MessageException& e) {
        tokens.push_back("error: " + e.text());
    }
    return tokens;
}

// Whether a token (as Standing shows it) must stop a nested pass: it is at depth 0 and
// not in a preprocessor line's body, or it ends that line; it ends after limit, is a
// word or number whose bytes are word or hold a line continuation, or is a literal or
// comment whose bytes hold word.
bool MustStop(const std::string& token, std::string_view text, std::string_view word,
              std::size_t limit) {
    std::size_t start = 0;
    std::size_t end = 0;
    int kind = 0;
    int depth = 0;
    std::sscanf(token.c_str(), "%zu-%zu %d@%*d:%*d %d", &start, &end, &kind, &depth);
    const std::string_view bytes = text.substr(start, end - start);
    const bool continued = token[token.size() - 2] == '+';
    const bool directiveBody = token.back() == 'D';
    const bool changesContext = directiveBody ? kind == kWhiteSpaceWithNewline : depth == 0;
    switch (kind) {
        case kIdentifier:
        case kIntegerLiteral:
            return changesContext || end > limit || continued || bytes == word;
        case kStringLiteral:
        case kCharLiteral:
        case kComment:
            return changesContext || end > limit ||
                   (!word.empty() && bytes.find(word) != std::string_view::npos);
        default:
            return changesContext || end > limit;
    }
}

// A walk that passes nested tokens stands on a part of the tokens a walk that stops at
// every one stands on, in the same state there (lines, depth, statement and declaration
// starts, context, class flags), and on every token that must stop it; it fails the same
// way. Generated texts of nesting, separators, literals, comments, line continuations,
// markers, preprocessor lines, operators that pair with "*" and "/", and words that hold
// "class" or the word looked for, which is passed at random limits.
TEST(StatementStreamTest, PassingNestedTokensStopsWhereAStepByStepWalkMust) {
    const std::vector<std::string> fragments = testing::SourceFragments({
        "##",
        "::",
        "-->",
        ",",
        "->",
        "->*",
        ".*",
        ".",
        "*",
        "/",
        "*/",
        "/=",
        "*=",
        "-",
        "+",
        "||",
        "|",
        "<",
        ">",
        "=",
        "class",
        "w",
        "\"w\"",
        "/* w */",
        "'w'",
        "xw",
        "w1",
        "0w",
        "0class",
        "subclass",
        "a",
        "CView",
        "42",
        "0x1F",
        "\"s\"",
        "'c'",
        "\"(\"",
        "'{'",
        "/* ( */",
        "// }\n",
        "/*",
        "\"open",
        "\x01P3",
        "\x01"
        "7x",
    });
    testing::FragmentTexts texts(fragments, 40, 20261218);
    std::mt19937 random(20261218);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = texts.Next();
        const std::string_view word = round % 3 == 0 ? "w" : round % 3 == 1 ? "class" : "";
        const std::size_t limit =
            std::uniform_int_distribution<std::size_t>(0, text.size())(random);
        const std::vector<std::string> stepped = WalkPassing(text, false, word, nullptr);
        const std::vector<std::string> passed = WalkPassing(text, true, word, text.data() + limit);
        SCOPED_TRACE(testing::Escaped(text) + " word '" + std::string(word) + "' limit " +
                     std::to_string(limit));
        ASSERT_EQ(stepped.back().starts_with("error"), passed.back().starts_with("error"));
        std::size_t at = 0;
        for (const std::string& token : stepped) {
            if (at < passed.size() && passed[at] == token) {
                ++at;
                continue;
            }
            ASSERT_FALSE(token.starts_with("error") || MustStop(token, text, word, limit))
                << "passed over " << token;
        }
        ASSERT_EQ(at, passed.size()) << "stood on " << passed[at];
    }
}

}  // namespace
}  // namespace trovine
