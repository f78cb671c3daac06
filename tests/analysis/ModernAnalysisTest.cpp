/*
 * Checks which words the modern scanners find in C++ and Java text, and what line, flags and
 * enclosing context each one carries. A table of cases goes through ModernWords, which builds the
 * scanner for a file name and has the shared listing helper walk it into strings that are compared
 * as a whole. The last test feeds similar text to the listing by file name alone, which uses the
 * classic handlers, to hold their different treatment of namespaces, numbers and literal prefixes
 * in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/LanguageScanners.h"
#include "tests/analysis/WordListing.h"

namespace trovine {
namespace {

using ::testing::ElementsAreArray;

// The words of text as the modern handler for fileName walks them.
std::vector<std::string> ModernWords(const char* fileName, const std::string& text) {
    // The file name is the only thing in a case that tells C++ from Java, so its extension matters
    // even though the text is passed in directly.
    const auto scanner = createModernScanner(fileName, text);
    return testing::ListWords(*scanner);
}

struct ModernCase {
    const char* name;
    const char* fileName;
    std::string text;
    // Each entry is the word, its line and its flags, then in braces the innermost context with
    // the line it starts on. Outer contexts are not listed: a word in a method of a class shows
    // only the method.
    std::vector<std::string> words;
};

// Keeps failure output to the case's name; it must stay in the namespace of ModernCase to be
// found.
void PrintTo(const ModernCase& c, std::ostream* os) {
    *os << c.name;
}

class ModernWordsTest : public ::testing::TestWithParam<ModernCase> {};

// The comparison is exact and in order, so an extra or missing word fails a case just as a wrong
// flag does.
TEST_P(ModernWordsTest, ListsWordsWithLinesFlagsAndContexts) {
    const ModernCase& c = GetParam();
    EXPECT_THAT(ModernWords(c.fileName, c.text), ElementsAreArray(c.words));
}

// Namespaces and linkage blocks open no context, so words directly in them stay Level0. A
// function's context begins at its parameter list and its text grows: n in void f(int n) is listed
// under void f, the body under void f(int n). A class context begins after its name, but Nested
// only after the brace, so public and Bar in class Foo : public Bar carry the class together with
// Level0. ClassDefinition and ClassName follow the word class, enum class included; struct,
// interface and plain enum names go without them. Character literals such as L'x' give no word.
const ModernCase kModernCases[] = {
    {"NestedNamespace",
     "a.cpp",
     "namespace a::b { int g; void f(int n) { x; } }",
     {"namespace@1 Code|Level0", "a@1 Code|Level0", "b@1 Code|Level0", "int@1 Code|Level0",
      "g@1 Code|Level0", "void@1 Code|Level0", "f@1 Code|Level0", "int@1 Code|Nested {void f@1}",
      "n@1 Code|Nested {void f@1}", "x@1 Code|Nested {void f(int n)@1}"}},
    {"InlineAndAnonymousNamespaces",
     "a.cpp",
     "inline namespace v1 { namespace { int z; } }\nnamespace q {\nvoid h() { y; }\n}\nint w;",
     {"inline@1 Code|Level0", "namespace@1 Code|Level0", "v1@1 Code|Level0",
      "namespace@1 Code|Level0", "int@1 Code|Level0", "z@1 Code|Level0", "namespace@2 Code|Level0",
      "q@2 Code|Level0", "void@3 Code|Level0", "h@3 Code|Level0", "y@3 Code|Nested {void h()@3}",
      "int@5 Code|Level0", "w@5 Code|Level0"}},
    {"LinkageBlock",
     "a.cpp",
     "extern \"C\" { void h() { w; } }\nextern \"C\" int k(); void m() { v; }",
     {"extern@1 Code|Level0", "C@1 Strings|Level0", "void@1 Code|Level0", "h@1 Code|Level0",
      "w@1 Code|Nested {void h()@1}", "extern@2 Code|Level0", "C@2 Strings|Level0",
      "int@2 Code|Level0", "k@2 Code|Level0", "void@2 Code|Level0", "m@2 Code|Level0",
      "v@2 Code|Nested {void m()@2}"}},
    {"NamespaceAliasIsADeclaration",
     "a.cpp",
     "namespace fs = std::filesystem; int u;",
     {"namespace@1 Code|Level0", "fs@1 Code|Level0", "std@1 Code|Level0",
      "filesystem@1 Code|Level0", "int@1 Code|Level0", "u@1 Code|Level0"}},
    {"MemberFunctions",
     "a.cpp",
     "class Foo : public Bar {\nint m;\npublic:\nvoid run(int n) { go(); }\nFoo() : m(0) "
     "{}\n~Foo() { z; }\nbool operator==(const Foo& o) const { return q; }\n};\nint after;",
     {"class@1 Code|Level0",
      "Foo@1 Code|ClassDefinition|Level0|ClassName",
      "public@1 Code|Level0 {class Foo @1}",
      "Bar@1 Code|Level0 {class Foo @1}",
      "int@2 Code|Nested {class Foo @1}",
      "m@2 Code|Nested {class Foo @1}",
      "public@3 Code|Nested {class Foo @1}",
      "void@4 Code|Nested {class Foo @1}",
      "run@4 Code|Nested {class Foo @1}",
      "int@4 Code|Nested {void run@4}",
      "n@4 Code|Nested {void run@4}",
      "go@4 Code|Nested {void run(int n)@4}",
      "Foo@5 Code|Nested {class Foo @1}",
      "m@5 Code|Nested {Foo()@5}",
      "0@5 Code|Nested {Foo()@5}",
      "Foo@6 Code|Nested {class Foo @1}",
      "z@6 Code|Nested {~Foo()@6}",
      "bool@7 Code|Nested {class Foo @1}",
      "operator@7 Code|Nested {class Foo @1}",
      "const@7 Code|Nested {bool operator==@7}",
      "Foo@7 Code|Nested {bool operator==@7}",
      "o@7 Code|Nested {bool operator==@7}",
      "const@7 Code|Nested {bool operator==(const Foo& o)@7}",
      "return@7 Code|Nested {bool operator==(const Foo& o)@7}",
      "q@7 Code|Nested {bool operator==(const Foo& o)@7}",
      "int@9 Code|Level0",
      "after@9 Code|Level0"}},
    {"NestedClassAndStruct",
     "a.cpp",
     "namespace n { struct S { struct T { void f() { a; } }; int b; }; }",
     {"namespace@1 Code|Level0", "n@1 Code|Level0", "struct@1 Code|Level0", "S@1 Code|Level0",
      "struct@1 Code|Nested {struct S @1}", "T@1 Code|Nested {struct S @1}",
      "void@1 Code|Nested {struct T @1}", "f@1 Code|Nested {struct T @1}",
      "a@1 Code|Nested {void f()@1}", "int@1 Code|Nested {struct S @1}",
      "b@1 Code|Nested {struct S @1}"}},
    {"EnumBodyIsNoScope",
     "a.cpp",
     "enum class E : int { A, B }; int c;",
     {"enum@1 Code|Level0", "class@1 Code|Level0", "E@1 Code|ClassDefinition|Level0|ClassName",
      "int@1 Code|Level0 {enum class E @1}", "A@1 Code|Nested {enum class E @1}",
      "B@1 Code|Nested {enum class E @1}", "int@1 Code|Level0", "c@1 Code|Level0"}},
    {"JavaMethods",
     "A.java",
     "class A { int m; void run(int n) { go(); } class B { void f() { x; } } }",
     {"class@1 Code|Level0", "A@1 Code|ClassDefinition|Level0|ClassName",
      "int@1 Code|Nested {class A @1}", "m@1 Code|Nested {class A @1}",
      "void@1 Code|Nested {class A @1}", "run@1 Code|Nested {class A @1}",
      "int@1 Code|Nested {void run@1}", "n@1 Code|Nested {void run@1}",
      "go@1 Code|Nested {void run(int n)@1}", "class@1 Code|Nested {class A @1}",
      "B@1 Code|ClassDefinition|ClassName|Nested {class A @1}", "void@1 Code|Nested {class B @1}",
      "f@1 Code|Nested {class B @1}", "x@1 Code|Nested {void f()@1}"}},
    {"JavaInterfaceAndEnum",
     "A.java",
     "interface I { void f(); } enum C { R, G; int v() { return 1; } }",
     {"interface@1 Code|Level0", "I@1 Code|Level0", "void@1 Code|Nested {interface I @1}",
      "f@1 Code|Nested {interface I @1}", "enum@1 Code|Level0", "C@1 Code|Level0",
      "R@1 Code|Nested {enum C @1}", "G@1 Code|Nested {enum C @1}", "int@1 Code|Nested {enum C @1}",
      "v@1 Code|Nested {enum C @1}", "return@1 Code|Nested {int v()@1}",
      "1@1 Code|Nested {int v()@1}"}},
    {"NumbersAreOneWord",
     "a.cpp",
     "x = 100L + 1.0f + 0x1Fu + 3.5e10f + .5 + 1'000 + 12_km + 0x1p-3;",
     {"x@1 Code|Level0", "100L@1 Code|Level0", "1.0f@1 Code|Level0", "0x1Fu@1 Code|Level0",
      "3.5e10f@1 Code|Level0", ".5@1 Code|Level0", "1'000@1 Code|Level0", "12_km@1 Code|Level0",
      "0x1p-3@1 Code|Level0"}},
    {"PrefixesAndSuffixesBelongToTheLiteral",
     "a.cpp",
     "s = u8\"word\"_s; c = L'x'; r = uR\"d(raw)d\";",
     {"s@1 Code|Level0", "word@1 Strings|Level0", "c@1 Code|Level0", "r@1 Code|Level0",
      "raw@1 Strings|Level0"}},

};

// The names end up in the test names, so a new case needs a unique one made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Modern, ModernWordsTest, ::testing::ValuesIn(kModernCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The classic handlers read as before: the namespace is a context that nests, a number
// stops at its decimal point and suffix, an encoding prefix is a word of its own.
TEST(ClassicAnalysisTest, KeepsNamespacesNumbersAndPrefixesAsBefore) {
    // Here x sits nested in namespace n, where the modern scanner would leave it at Level0. The
    // number 1.0f falls into the words 1, 0 and f, and u stands before the string's a as a Code
    // word; the modern scanner gives 1.0f whole and drops the prefix.
    EXPECT_THAT(
        testing::ListWords("a.cpp", "namespace n { x = 1.0f; } s = u\"a\";"),
        ElementsAreArray({"namespace@1 Code|Level0", "n@1 Code|Level0",
                          "x@1 Code|Nested {namespace n @1}", "1@1 Code|Nested {namespace n @1}",
                          "0@1 Code|Nested {namespace n @1}", "f@1 Code|Nested {namespace n @1}",
                          "s@1 Code|Level0", "u@1 Code|Level0", "a@1 Strings|Level0"}));
}

}  // namespace
}  // namespace trovine
