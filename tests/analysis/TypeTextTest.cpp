/*
 * Checks how types are read out of source text: the class name in a type, the type declared at a
 * name, the class a context belongs to, and a quick test on the bytes that may rule a declaration
 * out. Most tests are tables of a text and its expected answer, where nullopt means that the
 * function must refuse. The default and the modern analysis share the case structs but have their
 * own fixtures and rows, as their answers differ. DeclaredTypeAt judges the token a stream stands
 * on, so those tests first move the stream to the name. MayDeclare is held against that slower
 * test: it may say yes too often, but must not deny a declaration.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Utils/Message.h"
#include "analysis/StatementStream.h"
#include "analysis/TypeText.h"
#include "tests/analysis/WordListing.h"

namespace trovine {
namespace {

// Used for both analyses, which may answer differently for one text: std::string has no name in
// the default analysis and the name string in the modern one.
struct TypeNameCase {
    std::string text;
    std::optional<std::string> name;
};

// Without this gtest would fall back to printing the bytes of the struct, which do not tell the
// row.
void PrintTo(const TypeNameCase& c, std::ostream* os) {
    *os << c.text;
}

// Each analysis needs a fixture of its own: a test body runs with every suite instantiated for its
// fixture, so a shared one would send the rows of one analysis to the other.
class TypeNameTest : public ::testing::TestWithParam<TypeNameCase> {};

TEST_P(TypeNameTest, TellsTypesAndTheirNames) {
    EXPECT_EQ(TypeNameOf(GetParam().text), GetParam().name) << GetParam().text;
}

// One "*" or "&" after the name is accepted, a second sign is not, so CView** and CView*& have no
// name. Leading words such as const and static are passed over, but alone they name nothing.
// MUTABLE in capitals is passed over too, while mutable in lower case makes the text no type.
// Keywords such as else are refused although they look like a name.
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
    // Compares whole identifiers, so looking for s in "const CString& s" does not stop inside
    // const.
    while (stream.hasToken() && !(stream.kind() == kIdentifier && stream.text() == c.name)) {
        stream.next();
    }
    // Ends the test if the name did not turn up, since DeclaredTypeAt needs a stream that stands
    // on it.
    ASSERT_TRUE(stream.hasToken()) << c.text;
    EXPECT_EQ(DeclaredTypeAt(stream), c.type) << c.text;
}

// The type begins where its statement or parameter does: "x = 1;", "public:" and the earlier "int
// a," are not part of it. The refused rows have something before the name that is no type, such as
// return, else or an opening parenthesis with another argument, or nothing at all.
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

// The default analysis takes the name directly before the first "::". "::f()" has nothing there,
// and the rows without any "::" have no class, even "class CFoo ".
INSTANTIATE_TEST_SUITE_P(Contexts, ContextClassTest,
                         ::testing::ValuesIn(std::vector<ContextClassCase>{
                             {"void CMyView::OnDraw(CDC* pDC)", "CMyView"},
                             {"CMyView::CMyView()", "CMyView"},
                             {"void f(int a)", std::nullopt},
                             {"::f()", std::nullopt},
                             {"class CFoo ", std::nullopt},
                             {"#define", std::nullopt},
                         }));

// The modern analysis's types: qualified and templated names, as the class locator
// looks for them.
class ModernTypeNameTest : public ::testing::TestWithParam<TypeNameCase> {};

TEST_P(ModernTypeNameTest, TellsTypesAndTheirNames) {
    EXPECT_EQ(TypeNameOf(GetParam().text, Analysis::Modern), GetParam().name) << GetParam().text;
}

// The last part of a qualified name counts, so ::a::b::Foo gives Foo. A template with a single
// argument gives the class inside it, through several levels: std::vector<std::vector<Foo>> gives
// Foo. If it has two arguments, or its argument is no class, its own name is taken, as in map and
// vector<int>. An unclosed "<" or one that compares, as in "a < b", makes the text no type.
INSTANTIATE_TEST_SUITE_P(Texts, ModernTypeNameTest,
                         ::testing::ValuesIn(std::vector<TypeNameCase>{
                             {"CView*", "CView"},
                             {"ns::Foo", "Foo"},
                             {"const ::a::b::Foo&", "Foo"},
                             {"ns::Foo&&", "Foo"},
                             {"std::string", "string"},
                             {"std::vector<ns::Foo>", "Foo"},
                             {"std::map<int, ns::Foo>", "map"},
                             {"std::shared_ptr<const ns::Foo>", "Foo"},
                             {"std::vector<std::vector<Foo>>", "Foo"},
                             {"std::vector<int>", "vector"},
                             {"Box<T>::iterator", "iterator"},
                             {"constexpr inline ns::Foo", "Foo"},
                             {"ns::", std::nullopt},
                             {"ns::Foo**", std::nullopt},
                             {"std::vector<Foo", std::nullopt},
                             {"a < b", std::nullopt},
                             {"Foo<{}>", std::nullopt},
                             {"return ns::Foo", std::nullopt},
                             {"unsigned int", std::nullopt},
                         }));

class ModernDeclarationTest : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(ModernDeclarationTest, GivesTheDeclaredType) {
    const DeclarationCase& c = GetParam();
    StatementStream stream(c.text.data(), c.text.data() + c.text.size());
    // Moves to the first occurrence of the name, as in the default test, so only the analysis
    // passed below differs.
    while (stream.hasToken() && !(stream.kind() == kIdentifier && stream.text() == c.name)) {
        stream.next();
    }
    ASSERT_TRUE(stream.hasToken()) << c.text;
    EXPECT_EQ(DeclaredTypeAt(stream, Analysis::Modern), c.type) << c.text;
}

// For auto the type comes from the initializer if that names one: ns::Foo(1) gives ns::Foo, new
// adds a "*", and make_shared or make_unique gives its first template argument. Otherwise the
// answer stays "auto ". A comma inside angle brackets does not split a parameter, so the map of
// pairs comes out whole, and the ">" of "p->q" does not close a template.
INSTANTIATE_TEST_SUITE_P(
    Texts, ModernDeclarationTest,
    ::testing::ValuesIn(std::vector<DeclarationCase>{
        {"void f(int a, const ns::Foo& r)", "r", "const ns::Foo& "},
        {"auto x = ns::Foo(1);", "x", "ns::Foo"},
        {"const auto x = ::ns::Foo{1};", "x", "::ns::Foo"},
        {"auto p = new ns::Foo;", "p", "ns::Foo*"},
        {"auto p = std::make_shared<ns::Foo, A>(1);", "p", "ns::Foo"},
        {"auto p = std::make_unique<std::vector<Foo>>();", "p", "std::vector<Foo>"},
        {"auto p = std::make_unique(1);", "p", "auto "},
        {"auto x = f() + 1;", "x", "auto "},
        {"auto x;", "x", "auto "},
        {"ns::Foo::Run(x)", "Run", std::nullopt},
        {"x = 1; std::map<int, ns::Foo> m;", "m", "std::map<int, ns::Foo> "},
        {"void f(int a, std::map<K, std::pair<A, B>> m)", "m", "std::map<K, std::pair<A, B>> "},
        {"f(p->q, r)", "r", std::nullopt},
    }));

class ModernContextClassTest : public ::testing::TestWithParam<ContextClassCase> {};

TEST_P(ModernContextClassTest, IsTheQualifiedNameBeforeTheLastScope) {
    EXPECT_EQ(ContextClassName(GetParam().context, Analysis::Modern), GetParam().className)
        << GetParam().context;
}

// Here the last "::" before the function's name counts, and the whole qualified name is kept:
// a::b::Foo::Run gives a::b::Foo. A "::" among the parameters or in the type after operator is not
// considered, and template arguments are dropped, so Box<T> gives Box.
INSTANTIATE_TEST_SUITE_P(Contexts, ModernContextClassTest,
                         ::testing::ValuesIn(std::vector<ContextClassCase>{
                             {"void CMyView::OnDraw(CDC* pDC)", "CMyView"},
                             {"void a::b::Foo::Run(x::Y y)", "a::b::Foo"},
                             {"template <class T> void Box<T>::Run()", "Box"},
                             {"Foo::operator ns::Bar()", "Foo"},
                             {"bool Foo::operator==(const Foo& o)", "Foo"},
                             {"::f()", std::nullopt},
                             {"void f(ns::A a)", std::nullopt},
                             {"class CFoo ", std::nullopt},
                         }));

// Whether some identifier name in text passes the declaration test: what MayDeclare
// must never deny.
bool Declares(std::string_view text, std::string_view name) {
    // The stream already moves to its first token when it is built, which may fail, so it is built
    // inside the try.
    try {
        for (StatementStream stream(text.data(), text.data() + text.size()); stream.hasToken();
             stream.next()) {
            // Tries each occurrence and not only the first, because a plain use may come before
            // the declaration. The order of the conditions keeps DeclaredTypeAt to tokens that are
            // the name.
            if (stream.kind() == kIdentifier && stream.text() == name && DeclaredTypeAt(stream)) {
                return true;
            }
        }
    } catch (const MessageException&) {
        // a text that does not lex declares what it declared before the error
    }
    return false;
}

struct MayDeclareCase {
    std::string text;
    // Only false is a firm answer. True means that the bytes leave a declaration possible, not
    // that there is one.
    bool may;
};

void PrintTo(const MayDeclareCase& c, std::ostream* os) {
    *os << c.text;
}

class MayDeclareTest : public ::testing::TestWithParam<MayDeclareCase> {};

TEST_P(MayDeclareTest, DeniesOnlyWhatTheBytesRuleOut) {
    const MayDeclareCase& c = GetParam();
    EXPECT_EQ(MayDeclare(c.text, "range"), c.may) << c.text;
    // Checks the row itself: one that expects false for a text that does declare range fails here,
    // even when MayDeclare agrees with the row.
    if (Declares(c.text, "range")) {
        EXPECT_TRUE(c.may) << "declared, but denied: " << c.text;
    }
}

// In "ra\\\nnge" a line continuation splits the name, so the bytes of range never stand together,
// yet the answer must be true. "vector<int> range;" may be denied because Declares asks the
// default analysis, which does not take templates for types.
INSTANTIATE_TEST_SUITE_P(Texts, MayDeclareTest,
                         ::testing::ValuesIn(std::vector<MayDeclareCase>{
                             // Declarations, and what may hide one.
                             {"int range;", true},
                             {"CView* range = 0;", true},
                             {"const T& range)", true},
                             {"int /* c */ range;", true},
                             {"int/**/range;", true},
                             {"int // comment: x =\n range;", true},
                             {"int \\\n range;", true},
                             {"int ra\\\nnge;", true},
                             {"int \x01range;", true},
                             {"int\n\n   range;", true},
                             {"int*\\\n/ range", true},
                             {"a = \"/*\"; int range;", true},
                             {"\"//\" int range;", true},
                             {"/* a *//; int range;", true},
                             {"/* a */*; int range;", true},
                             {"x //\\\n int range;", true},
                             // Uses the bytes rule out.
                             {"", false},
                             {"range", false},
                             {"x = range;", false},
                             {"f(range);", false},
                             {"boost::range::begin(x);", false},
                             {"#include <boost/range/begin.hpp>", false},
                             {"r.range();", false},
                             {"\"s\"range", false},
                             {"0x1Frange", false},
                             {"ranges; arrange; range_t x; range2 y;", false},
                             {"x =\n  range;", false},
                             {"vector<int> range;", false},
                             {"f(a,\n  range)", false},
                             {"int x; // the range\n", false},
                             {"/* a\n   int range */", false},
                             {"/**\n * @param range the values\n */", false},
                             {"x; /* a */ /* int range */", false},
                         }));

// Generated texts of declaration-like fragments: MayDeclare never denies a declaration
// that the token stream finds.
TEST(MayDeclareGeneratedTest, NeverDeniesADeclaration) {
    // The pieces are small so that hard cases arise where they meet: "ra" and "nge" join to the
    // name, a continuation may fall between them, and "/" before "*" opens a comment.
    const std::vector<std::string> fragments = {
        "int ", "range",    " ",      "\n", "\r\n", "*", "&",  "/*", "*/",  "//", "\\\n",
        "\x01", ";",        "=",      "(",  ")",    ",", "\"", "'",  "{",   "}",  ":",
        "::",   "#define ", "const ", "x",  "1",    "/", "\t", "ra", "nge", "<",  ">",
    };
    // The fixed seed repeats the same texts on each run, so a failure can be seen again. The
    // distributions may differ between standard libraries, and with them the texts.
    std::mt19937 random(20261215);
    // Both bounds are inclusive, hence the size less one.
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    // Counts the rounds that test something: where Declares says no, nothing is checked, and with
    // a count of zero the loop would pass without having shown anything.
    int declaring = 0;
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        // The length is drawn once and counted down, so a text has 1 to 12 pieces and is not
        // empty.
        for (int n = length(random); n > 0; --n) {
            text += fragments[pick(random)];
        }
        // Checked in one direction only, since MayDeclare is allowed to say true for a text that
        // declares nothing.
        if (Declares(text, "range")) {
            ++declaring;
            ASSERT_TRUE(MayDeclare(text, "range"))
                << "declared, but denied: " << testing::Escaped(text);
        }
    }
    EXPECT_GT(declaring, 100);  // the fragments do make declarations
}

}  // namespace
}  // namespace trovine
