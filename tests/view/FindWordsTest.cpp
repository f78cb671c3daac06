#include "view/FindWords.h"

#include <gtest/gtest.h>

#include <string>

namespace trovine {
namespace {

TEST(FindWordsTest, FindSelectionTakesTheFirstIdentifierOfTheSelectionOrTheCaretsWord) {
    struct Case {
        std::string selected;
        std::string line;
        std::size_t caret;
        std::string word;
    };
    const Case cases[] = {
        {"m_count+1", "", 0, "m_count"},
        {"  12abc foo", "", 0, "abc"},  // from the first letter or "_"
        {"+ 1", "", 0, ""},
        {"m_count", "other", 0, "m_count"},  // a selection wins over the caret
        // No selection: the run of word characters the caret stands on.
        {"", "x = m_count+1;", 4, "m_count"},
        {"", "x = m_count+1;", 7, "m_count"},
        {"", "x = m_count+1;", 11, ""},  // on "+"
        {"", "x = m_count+1;", 12, ""},  // a run of digits holds no identifier
        {"", "x = m_count+1;", 14, ""},  // past the end
        // The caret counts widget characters: "é" is one, the clef two.
        {"", "\xC3\xA9 = m_x;", 4, "m_x"},
        {"", "\xF0\x9D\x84\x9E ab", 3, "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindSelectionWord(c.selected, c.line, c.caret), c.word)
            << "'" << c.selected << "' '" << c.line << "' " << c.caret;
    }
}

TEST(FindWordsTest, FindContextTakesTheLastIdentifierBeforeTheFirstParenthesis) {
    const std::pair<std::string, std::string> cases[] = {
        {"int CFoo::Bar(int x)", "Bar"},
        {"CFoo::~CFoo()", "CFoo"},
        {"void f /* g( */ (int)", "f"},
        {"class CFoo : public CBase", "CBase"},  // no "(": the last identifier
        {"#define MAX(a, b)", "MAX"},
        {"(int x)", ""},
        {"char* s = \"abc", "s"},  // cut inside a string
        {"", ""},
    };
    for (const auto& [context, name] : cases) {
        EXPECT_EQ(ContextName(context), name) << context;
    }
}

}  // namespace
}  // namespace trovine
