#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/analysis/WordListing.h"

namespace trovine {
namespace {

using testing::WalkProblem;

const char* const kFileNames[] = {"a.cpp", "A.java", "a.bas", "a.txt"};

TEST(RobustnessTest, AnyBytesAreSafeForEveryHandler) {
    const std::string kInputs[] = {
        std::string("a\0b \"x\0y\" /*\0*/ c", 18),
        "\xff\xfe class \x80\x81 { \"\xe4\xf6\" } // \xc3\xa9t\xc3\xa9",
        "a\rb\r\rc\r",
        "x = 1; \\",
        "#define A \\",
        "\"abc\\",
        "\x01",
        "\x01P",
        "\x01"
        "123",
        "a\x01\x01\x01"
        "9",
        "}}}}))))((((({{{{ class A : B { int f(",
        "class",
        "class A",
        "class A /* open",
        "#",
        "#\n#\n# if\n",
        "'",
        "'\\",
        "/*/",
        "//",
        "\\\n\\\r\\\r\n\\\n\r",
        "a\\\n",
        "Sub Sub End Sub End End Function F",
        "\" \x01"
        "847\n b\\\"na\"\"N\v\"\"",  // a marker must not hide a line end
    };
    for (const std::string& input : kInputs) {
        for (const char* fileName : kFileNames) {
            EXPECT_EQ(WalkProblem(fileName, input), "") << fileName << ": " << input;
        }
    }
}

// Each shape is a quarter megabyte: a walk whose time grows with the square of the text's
// size takes minutes on these.
TEST(RobustnessTest, LargeShapesStayLinear) {
    const std::size_t kSize = 256 << 10;
    auto repeat = [&](const std::string& unit) {
        std::string text;
        text.reserve(kSize + unit.size());
        while (text.size() < kSize) {
            text += unit;
        }
        return text;
    };
    const std::string kShapes[] = {
        repeat("word_1 2 + x;"),  // one long line
        "/*" + repeat("a "),      // unterminated comment
        "\"" + repeat("\\\"a"),   // unterminated string
        repeat("{"),              // deeply unbalanced
        repeat("("),
        repeat("class "),
        "class A" + repeat(" /**/"),
        repeat("a\\\n"),  // one continued identifier
        "#define X" + repeat(" y \\\n"),
        " " + repeat("\\\n") + "x",  // white space of continuations
        repeat("\x01"),
        repeat("\xe4"),
        std::string(kSize, '\0'),
    };
    for (const std::string& shape : kShapes) {
        for (const char* fileName : kFileNames) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(WalkProblem(fileName, shape), "") << fileName << ": " << shape.substr(0, 20);
            // A linear walk takes well under a second even in a sanitizer build.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
                << fileName << ": " << shape.substr(0, 20);
        }
    }
}

}  // namespace
}  // namespace trovine
