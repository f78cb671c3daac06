#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "analysis/StatementStream.h"
#include "analysis/TypeText.h"

namespace trovine {
namespace {

struct TypeNameCase {
    std::string text;
    std::optional<std::string> name;
};

void PrintTo(const TypeNameCase& c, std::ostream* os) {
    *os << c.text;
}

class TypeNameTest : public ::testing::TestWithParam<TypeNameCase> {};

TEST_P(TypeNameTest, TellsTypesAndTheirNames) {
    EXPECT_EQ(TypeNameOf(GetParam().text), GetParam().name) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, TypeNameTest,
                         ::testing::ValuesIn(std::vector<TypeNameCase>{
                             {"CString", "CString"},
                             {"const CString&", "CString"},
                             {"CView*", "CView"},
                             {" const /* c */ CView *\n", "CView"},
                             {"static MUTABLE volatile virtual CFoo&", "CFoo"},
                             {"CView**", std::nullopt},
                             {"CView*&", std::nullopt},
                             {"std::string", std::nullopt},
                             {"unsigned int", std::nullopt},
                             {"CList<int>", std::nullopt},
                             {"return x", std::nullopt},
                             {"else", std::nullopt},
                             {"mutable CFoo", std::nullopt},
                             {"const", std::nullopt},
                             {"", std::nullopt},
                             {"*", std::nullopt},
                         }));

// The declaration test at the first occurrence of a name in a text.
struct DeclarationCase {
    std::string text;
    std::string name;
    std::optional<std::string> type;
};

void PrintTo(const DeclarationCase& c, std::ostream* os) {
    *os << c.text;
}

class DeclarationTest : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(DeclarationTest, GivesTheDeclaredType) {
    const DeclarationCase& c = GetParam();
    StatementStream stream(c.text.data(), c.text.data() + c.text.size());
    while (stream.hasToken() && !(stream.kind() == kIdentifier && stream.text() == c.name)) {
        stream.next();
    }
    ASSERT_TRUE(stream.hasToken()) << c.text;
    EXPECT_EQ(DeclaredTypeAt(stream), c.type) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, DeclarationTest,
                         ::testing::ValuesIn(std::vector<DeclarationCase>{
                             {"CView* pView", "pView", "CView* "},
                             {"void f(int a, CView* pView)", "pView", "CView* "},
                             {"CView *pView", "pView", "CView *"},
                             {"x = 1; const CString& s = t;", "s", "const CString& "},
                             {"public:\n  CView* /* the view */ m_pView;", "m_pView", "CView* "},
                             {"pView = GetView()", "pView", std::nullopt},
                             {"return pView", "pView", std::nullopt},
                             {"else pView", "pView", std::nullopt},
                             {"f(a, b)", "b", std::nullopt},
                             {"Update(1);", "Update", std::nullopt},
                         }));

struct ContextClassCase {
    std::string context;
    std::optional<std::string> className;
};

void PrintTo(const ContextClassCase& c, std::ostream* os) {
    *os << c.context;
}

class ContextClassTest : public ::testing::TestWithParam<ContextClassCase> {};

TEST_P(ContextClassTest, IsTheNameBeforeTheFirstScope) {
    EXPECT_EQ(ContextClassName(GetParam().context), GetParam().className) << GetParam().context;
}

INSTANTIATE_TEST_SUITE_P(Contexts, ContextClassTest,
                         ::testing::ValuesIn(std::vector<ContextClassCase>{
                             {"void CMyView::OnDraw(CDC* pDC)", "CMyView"},
                             {"CMyView::CMyView()", "CMyView"},
                             {"void f(int a)", std::nullopt},
                             {"::f()", std::nullopt},
                             {"class CFoo ", std::nullopt},
                             {"#define", std::nullopt},
                         }));

}  // namespace
}  // namespace trovine
