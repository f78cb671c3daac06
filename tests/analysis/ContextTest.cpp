/*
 * Checks which flags and which surrounding context the scanner gives to each word of a source
 * text. Most of it is a table: a case sets the words that end a context, has its text listed as
 * words, and compares the list with the expected one. The set of end words is shared by the whole
 * process, so it is emptied before the first test and again after each case. The remaining tests
 * call the function that shortens a context's text and walk the token stream directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/EndContextWords.h"
#include "analysis/TokenStream.h"
#include "tests/analysis/WordListing.h"

namespace trovine {
namespace {

using ::testing::ElementsAreArray;
using testing::ListWords;

// No test reads the user's profile: the set starts empty and tests supply their own.
class EmptyEndContextWords : public ::testing::Environment {
public:
    void SetUp() override { SetEndContextWords({}); }
};

// Initialising this constant registers the environment before the tests run. GoogleTest takes
// ownership of the object and deletes it, so nothing here may do so.
const ::testing::Environment* const kEmptyEndContextWords =
    ::testing::AddGlobalTestEnvironment(new EmptyEndContextWords);

// An expected word reads "word@line flags {context@line}". The part in braces is the header of the
// enclosing construct with the line on which that header starts, and it is missing where there is
// no context.
struct ContextCase {
    const char* name;
    const char* fileName;
    std::string text;
    std::vector<std::string> endContextWords;
    std::vector<std::string> words;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const ContextCase& c, std::ostream* os) {
    *os << c.name;
}

class ContextTest : public ::testing::TestWithParam<ContextCase> {
protected:
    void TearDown() override { SetEndContextWords({}); }
};

TEST_P(ContextTest, GivesFlagsAndContexts) {
    const ContextCase& c = GetParam();
    // The end words must be in place before the text is listed, because they decide where a
    // context stops during the scan.
    SetEndContextWords(c.endContextWords);
    // Order and number of the words count too, so a missing or extra word fails the case as a
    // wrong flag does.
    EXPECT_THAT(ListWords(c.fileName, c.text), ElementsAreArray(c.words));
}

const std::vector<std::string> kMessageMapEnds = {"END_MESSAGE_MAP", "END_DISPATCH_MAP"};
const char kMessageMap[] =
    "BEGIN_MESSAGE_MAP(CFoo, CWnd)\nON_WM_PAINT()\nEND_MESSAGE_MAP()\nint x;";

// In "void f(int a) { int b = 1; }" the parameters get the context "void f", the header up to the
// parenthesis, and the body gets "void f(int a)". Both are Nested, while words between a header
// and its brace, such as const, have a context at Level0. ClassDefinition needs a body to follow
// the name, so "class CFoo;" only has ClassName. A directive's own name has no Directive flag, but
// the words after it do, over continuation lines too. In Java "#" starts no directive.
const ContextCase kContextCases[] = {
    {"FunctionAndParameterList",
     "a.cpp",
     "int g; void f(int a) { int b = 1; }",
     {},
     {"int@1 Code|Level0", "g@1 Code|Level0", "void@1 Code|Level0", "f@1 Code|Level0",
      "int@1 Code|Nested {void f@1}", "a@1 Code|Nested {void f@1}",
      "int@1 Code|Nested {void f(int a)@1}", "b@1 Code|Nested {void f(int a)@1}",
      "1@1 Code|Nested {void f(int a)@1}"}},
    {"HeaderOverSeveralLines",
     "a.cpp",
     "void\nCFoo::Bar (int n)\n{\n  x;\n}\ny",
     {},
     {"void@1 Code|Level0", "CFoo@2 Code|Level0", "Bar@2 Code|Level0",
      "int@2 Code|Nested {void CFoo::Bar @1}", "n@2 Code|Nested {void CFoo::Bar @1}",
      "x@4 Code|Nested {void CFoo::Bar (int n)@1}", "y@6 Code|Level0"}},
    {"ClassDefinitionWithBase",
     "a.cpp",
     "class CFoo : public CBar { int m; };",
     {},
     {"class@1 Code|Level0", "CFoo@1 Code|ClassDefinition|Level0|ClassName",
      "public@1 Code|Level0 {class CFoo @1}", "CBar@1 Code|Level0 {class CFoo @1}",
      "int@1 Code|Nested {class CFoo @1}", "m@1 Code|Nested {class CFoo @1}"}},
    {"ClassDeclarationOnly",
     "a.cpp",
     "class CFoo; x",
     {},
     {"class@1 Code|Level0", "CFoo@1 Code|Level0|ClassName", "x@1 Code|Level0"}},
    {"CommentDoesNotHideTheBrace",
     "a.cpp",
     "class CFoo /* c */\n{ };",
     {},
     {"class@1 Code|Level0", "CFoo@1 Code|ClassDefinition|Level0|ClassName",
      "c@1 Comments|Level0"}},
    {"StructIsNoClass",
     "a.cpp",
     "struct S { int i; };",
     {},
     {"struct@1 Code|Level0", "S@1 Code|Level0", "int@1 Code|Nested {struct S @1}",
      "i@1 Code|Nested {struct S @1}"}},
    {"JavaClassExtends",
     "A.java",
     "class A extends B { }",
     {},
     {"class@1 Code|Level0", "A@1 Code|Level0|ClassName", "extends@1 Code|Level0",
      "B@1 Code|Level0"}},
    {"JavaClassDefinition",
     "A.java",
     "class A { int i; }",
     {},
     {"class@1 Code|Level0", "A@1 Code|ClassDefinition|Level0|ClassName",
      "int@1 Code|Nested {class A @1}", "i@1 Code|Nested {class A @1}"}},
    {"JavaHashIsNoDirective",
     "A.java",
     "#define X\ny",
     {},
     {"define@1 Code|Level0", "X@1 Code|Level0", "y@2 Code|Level0"}},
    {"Namespace",
     "a.hpp",
     "namespace N {\nint a;\n}\nb",
     {},
     {"namespace@1 Code|Level0", "N@1 Code|Level0", "int@2 Code|Nested {namespace N @1}",
      "a@2 Code|Nested {namespace N @1}", "b@4 Code|Level0"}},
    {"Directive",
     "a.h",
     "#define MAX 10 // max\nint x;",
     {},
     {"define@1 Code|Level0", "MAX@1 Code|Directive|Level0 {#define@1}",
      "10@1 Code|Directive|Level0 {#define@1}", "max@1 Comments|Directive|Level0 {#define@1}",
      "int@2 Code|Level0", "x@2 Code|Level0"}},
    {"DirectiveWithContinuationLine",
     "a.h",
     "#  if A && \\\n  B\r\nint x;",
     {},
     {"if@1 Code|Level0", "A@1 Code|Directive|Level0 {# if@1}",
      "B@2 Code|Directive|Level0 {# if@1}", "int@3 Code|Level0", "x@3 Code|Level0"}},
    {"IncludeString",
     "a.cpp",
     "#include \"a.h\"\nvoid f() { }",
     {},
     {"include@1 Code|Level0", "a@1 Strings|Directive|Level0 {#include@1}",
      "h@1 Strings|Directive|Level0 {#include@1}", "void@2 Code|Level0", "f@2 Code|Level0"}},
    {"MessageMapEndsAtEndContextWord",
     "a.cpp",
     kMessageMap,
     kMessageMapEnds,
     {"BEGIN_MESSAGE_MAP@1 Code|Level0", "CFoo@1 Code|Nested {BEGIN_MESSAGE_MAP@1}",
      "CWnd@1 Code|Nested {BEGIN_MESSAGE_MAP@1}",
      "ON_WM_PAINT@2 Code|Level0 {BEGIN_MESSAGE_MAP(CFoo, CWnd)@1}",
      "END_MESSAGE_MAP@3 Code|Level0 {BEGIN_MESSAGE_MAP(CFoo, CWnd)@1}", "int@4 Code|Level0",
      "x@4 Code|Level0"}},
    {"MessageMapWithoutEndContextWords",
     "a.cpp",
     kMessageMap,
     {},
     {"BEGIN_MESSAGE_MAP@1 Code|Level0", "CFoo@1 Code|Nested {BEGIN_MESSAGE_MAP@1}",
      "CWnd@1 Code|Nested {BEGIN_MESSAGE_MAP@1}",
      "ON_WM_PAINT@2 Code|Level0 {BEGIN_MESSAGE_MAP(CFoo, CWnd)@1}",
      "END_MESSAGE_MAP@3 Code|Level0 {BEGIN_MESSAGE_MAP(CFoo, CWnd)@1}",
      "int@4 Code|Level0 {BEGIN_MESSAGE_MAP(CFoo, CWnd)@1}",
      "x@4 Code|Level0 {BEGIN_MESSAGE_MAP(CFoo, CWnd)@1}"}},
    {"EndContextWordsAreCaseSensitive",
     "a.cpp",
     "M(a)\nend_message_map()\nx",
     kMessageMapEnds,
     {"M@1 Code|Level0", "a@1 Code|Nested {M@1}", "end_message_map@2 Code|Level0 {M(a)@1}",
      "x@3 Code|Level0 {M(a)@1}"}},
    {"EndContextWordInJava",
     "A.java",
     "M(a)\nEND_DISPATCH_MAP\nx",
     kMessageMapEnds,
     {"M@1 Code|Level0", "a@1 Code|Nested {M@1}", "END_DISPATCH_MAP@2 Code|Level0 {M(a)@1}",
      "x@3 Code|Level0"}},
    {"StringsAndCommentsTakeTheirPlace",
     "a.cpp",
     "// top\nvoid f() { g(\"s t\"); }",
     {},
     {"top@1 Comments|Level0", "void@2 Code|Level0", "f@2 Code|Level0",
      "g@2 Code|Nested {void f()@2}", "s@2 Strings|Nested {void f()@2}",
      "t@2 Strings|Nested {void f()@2}"}},
    {"CommentInsideHeader",
     "a.cpp",
     "void /* c */ f(int) { x; }",
     {},
     {"void@1 Code|Level0", "c@1 Comments|Level0", "f@1 Code|Level0",
      "int@1 Code|Nested {void f@1}", "x@1 Code|Nested {void f(int)@1}"}},
    {"SemicolonDropsUnfinishedHeader",
     "a.cpp",
     "extern int a;\nb",
     {},
     {"extern@1 Code|Level0", "int@1 Code|Level0", "a@1 Code|Level0", "b@2 Code|Level0"}},
    {"ConstAfterParametersKeepsContext",
     "a.cpp",
     "int C::f() const { r; } s",
     {},
     {"int@1 Code|Level0", "C@1 Code|Level0", "f@1 Code|Level0",
      "const@1 Code|Level0 {int C::f()@1}", "r@1 Code|Nested {int C::f()@1}", "s@1 Code|Level0"}},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Words, ContextTest, ::testing::ValuesIn(kContextCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ContextTextTest, FoldsWhiteSpaceAndComments) {
    struct Case {
        std::string text;
        bool dropLeadingBlanks;
        std::string expected;
    };
    // A run of blanks, line ends and comments shrinks to one blank, also at the end of the text;
    // the flag removes only the one at the front. Blanks inside a string literal stay. A continued
    // line is joined only if a blank follows the line end: "A\\\n B" gives "A B", but "A\\\nB"
    // stays as it is.
    const Case kCases[] = {
        {"void /* c */ f(int)", false, "void f(int)"},
        {"  a \t/*c*/\n// d\n b  ", false, " a b "},
        {"  a \t/*c*/\n// d\n b  ", true, "a b "},
        {"/* c */x", true, "x"},
        {"x = \"a  b\";", true, "x = \"a  b\";"},
        {"#define A\\\n B", false, "#define A B"},
        {"#define A\\\nB", false, "#define A\\\nB"},
        {"a\\\n", true, "a"},
        {"", true, ""},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(contextText(c.text.data(), c.text.data() + c.text.size(), c.dropLeadingBlanks),
                  c.expected)
            << c.text;
    }
}

TEST(ContextTextTest, ReadsNoFurtherThanTheRangeEnd) {
    // The range ends inside an identifier and before a "=" that would extend the operator.
    const std::string text = "ab cd<=";
    // Four characters reach just into "cd", so the second identifier must stop at its first
    // letter.
    EXPECT_EQ(contextText(text.data(), text.data() + 4, false), "ab c");
    // Positions 3 to 5 hold "cd<"; the "=" at 6 is outside, so the operator must not become "<=".
    EXPECT_EQ(contextText(text.data() + 3, text.data() + 6, false), "cd<");
}

TEST(FlagsTest, ExactlyOneLevelFlagOnEveryToken) {
    // The text nests a brace inside a parenthesis, has a closing brace after "e" that matches
    // nothing, and leaves two braces open at the end.
    const std::string text = "a(b{c}d)e}f{{";
    for (CppTokenStream stream(text.data(), text.data() + text.size()); stream.hasToken();
         stream.next()) {
        const CategoryFlags level = stream.flags() & (FlagLevel0 | FlagNested);
        // The mask keeps both level bits, so a token with neither gives 0 and one with both gives
        // their sum, and either fails this check.
        EXPECT_TRUE(level == FlagLevel0 || level == FlagNested) << stream.token().bytes();
        // The flag must also agree with the stream's own depth, including after the unmatched
        // brace.
        EXPECT_EQ(level == FlagLevel0, stream.depth() == 0) << stream.token().bytes();
    }
}

}  // namespace
}  // namespace trovine
