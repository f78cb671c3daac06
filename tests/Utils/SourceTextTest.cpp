/*
 * Checks how the bytes of a source file become the text that is worked on. A UTF-16 byte order
 * mark leads to conversion into UTF-8, a UTF-8 mark is cut off, and bytes without a complete mark
 * pass through unchanged, even when they are not valid UTF-8. The second test goes through a real
 * file and also covers the report left behind when it cannot be opened.
 */
#include "Utils/SourceText.h"

#include <gtest/gtest.h>

#include <string>

#include "Utils/ErrorReport.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using namespace std::string_literals;
using testing::TempDir;

TEST(ToSourceText, ConvertsUtf16WithAMarkAndDropsAUtf8Mark) {
    // Line ends stay as they are, CR included. A surrogate without its partner, or a single byte
    // left at the end, becomes U+FFFD, which is EF BF BD in UTF-8, and conversion goes on after
    // it. The s suffix keeps NUL bytes inside the literals; without it the string would end at the
    // first one.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-16 LE",
         "\xFF\xFE"
         "a\0=\0\r\0\n\0\xE9\0\xAC\x20"s,
         "a=\r\n\xC3\xA9\xE2\x82\xAC"},
        {"UTF-16 BE",
         "\xFE\xFF"
         "\0a\0=\0\r\0\n\0\xE9\x20\xAC"s,
         "a=\r\n\xC3\xA9\xE2\x82\xAC"},
        {"surrogate pair",
         "\xFF\xFE"
         "\x3D\xD8\x00\xDE"
         "x\0"s,
         "\xF0\x9F\x98\x80x"},
        {"lone high surrogate",
         "\xFF\xFE"
         "\x3D\xD8"
         "x\0"s,
         "\xEF\xBF\xBDx"},
        {"lone low surrogate",
         "\xFE\xFF"
         "\xDE\x00\0x"s,
         "\xEF\xBF\xBDx"},
        {"high surrogate at the end",
         "\xFF\xFE"
         "x\0\x3D\xD8"s,
         "x\xEF\xBF\xBD"},
        {"odd length",
         "\xFF\xFE"
         "x\0y"s,
         "x\xEF\xBF\xBD"},
        {"only the mark", "\xFF\xFE"s, ""},
        {"NUL character kept",
         "\xFF\xFE"
         "\0\0a\0"s,
         "\0a"s},
        {"UTF-8 mark", "\xEF\xBB\xBFint a;\n", "int a;\n"},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", ""},
        {"UTF-8 mark cut short", "\xEF\xBBx", "\xEF\xBBx"},
        {"no mark", "int \xE9;\r\n", "int \xE9;\r\n"},
        {"UTF-16 without a mark", "a\0b\0"s, "a\0b\0"s},
        {"one byte", "\xFF", "\xFF"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The conversion works in place, so it gets a copy of the constant case.
        std::string text = c.bytes;
        ToSourceText(text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(ReadSourceText, ReadsAConvertedTextOrReportsTheFailure) {
    TempDir dir;
    std::string text;
    ASSERT_TRUE(ReadSourceText(text, dir.Write("a.rc",
                                               "\xFF\xFE"
                                               "a\0\n\0"s)));
    EXPECT_EQ(text, "a\n");
    EXPECT_FALSE(ReadSourceText(text, dir / "missing.rc"));
    // Searching backwards from position 0 can only match at the start, so this tests a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(TakePendingErrors().rfind("Cannot open file '" + dir / "missing.rc" + "'", 0), 0u);
}

}  // namespace
}  // namespace trovine
