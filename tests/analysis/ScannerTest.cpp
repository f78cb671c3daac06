/*
 * Checks the word walk over source text: which handler a file name gets, which words it delivers,
 * and whether the quicker ways through a text agree with the plain walk. Words are compared as
 * strings such as "x@1 Code|Level0", so one comparison covers word, line, flags and context. A
 * scanner is made from a file name and a text, may be told with passTextWithout() which word
 * matters, and is then walked to its end; reset() or init() starts it again. The tests on
 * generated texts take the plain walk as the truth and compare the other walk with it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "Utils/Message.h"
#include "analysis/LanguageScanners.h"
#include "analysis/TokenStream.h"
#include "tests/analysis/WordListing.h"

namespace trovine {
namespace {

using ::testing::ElementsAreArray;
using testing::ListWords;

// Stands for the concrete scanner class a table row expects, since a type itself cannot be stored
// in the table.
enum class Kind { Cpp, Java, Basic, Text };

// Asks by dynamic_cast, so a derived class counts as its base and the first match wins. Text is
// what remains when no cast succeeds, not a check for TextScanner: a new handler class is reported
// as Text until it gets a branch here.
Kind KindOf(const SourceScanner& scanner) {
    if (dynamic_cast<const CppScanner*>(&scanner)) {
        return Kind::Cpp;
    }
    if (dynamic_cast<const JavaScanner*>(&scanner)) {
        return Kind::Java;
    }
    return dynamic_cast<const BasicScanner*>(&scanner) ? Kind::Basic : Kind::Text;
}

// The rows sit at the edges of the rule. Case does not matter (a.CPP, Form1.FRM) and the last
// extension decides, so a.cpp.bak is Text. A name without a dot in its last path part is Cpp, and
// both "/" and "\" end a directory: the dots of dir.d/Makefile and C:\src.v2\main do not count. A
// name that ends in its dot, or has only a leading one, is Text.
TEST(CreateScannerTest, ChoosesTheHandlerByExtension) {
    const std::pair<const char*, Kind> kCases[] = {
        {"README", Kind::Cpp},
        {"src/a.c", Kind::Cpp},
        {"a.CPP", Kind::Cpp},
        {"a.cxx", Kind::Cpp},
        {"a.h", Kind::Cpp},
        {"a.Hpp", Kind::Cpp},
        {"a.inl", Kind::Cpp},
        {"a.inc", Kind::Cpp},
        {"dir.d/Makefile", Kind::Cpp},
        {"C:\\src.v2\\main", Kind::Cpp},
        {"App.java", Kind::Java},
        {"Form1.FRM", Kind::Basic},
        {"m.bas", Kind::Basic},
        {"c.cls", Kind::Basic},
        {"a.TXT", Kind::Text},
        {"a.rc", Kind::Text},
        {"a.tli", Kind::Text},
        {"a.tlh", Kind::Text},
        {"a.cpp.bak", Kind::Text},
        {".profile", Kind::Text},
        {"a.", Kind::Text},
    };
    const std::string text = "x";
    for (const auto& [name, kind] : kCases) {
        const auto scanner = createScanner(name, text);
        EXPECT_EQ(KindOf(*scanner), kind) << name;
        // A new scanner already stands on its first word; calling next() first would lose it.
        EXPECT_EQ(scanner->word(), "x") << name;
    }
}

// One text and the words it must give, in the order of the walk. The text comes from the row
// itself; fileName serves to choose the handler by its extension.
struct WordsCase {
    // Becomes the last part of the gtest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* fileName;
    std::string text;
    std::vector<std::string> words;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of WordsCase.
void PrintTo(const WordsCase& c, std::ostream* os) {
    *os << c.name;
}

// Two test bodies use this fixture, so a row added to kWordsCases is checked both word by word and
// through collecting.
class WordsTest : public ::testing::TestWithParam<WordsCase> {};

// The matcher compares order and length too: a missing, surplus or swapped word fails, and the row
// with no words demands an empty walk.
TEST_P(WordsTest, ListsWordsWithLinesFlagsAndContexts) {
    const WordsCase& c = GetParam();
    EXPECT_THAT(ListWords(c.fileName, c.text), ElementsAreArray(c.words));
}

// collectWords hands over what the word-by-word walk gives, from wherever the handler
// stands: its first word, or one inside a comment or string.
TEST_P(WordsTest, CollectsTheWordsAndFlagsOfTheWalk) {
    const WordsCase& c = GetParam();
    // Starts from each place the walk can stand, the end included. A row with three words runs
    // with skipped at 0, 1, 2 and 3, and the last round collects from a scanner that has no word
    // left.
    for (std::size_t skipped = 0; skipped <= c.words.size(); ++skipped) {
        const auto walking = createScanner(c.fileName, c.text);
        // Two scanners on the same text are needed because reading the words moves the scanner
        // they are read from.
        const auto collecting = createScanner(c.fileName, c.text);
        for (std::size_t i = 0; i < skipped; ++i) {
            walking->next();
            collecting->next();
        }
        EXPECT_EQ(testing::CollectedWordsAndFlags(*collecting),
                  testing::WalkedWordsAndFlags(*walking))
            << "after " << skipped << " words";
        // Collecting must leave the scanner at the end, as a walk does, and not on the word where
        // it began.
        EXPECT_FALSE(collecting->hasToken());
    }
}

const WordsCase kWordsCases[] = {
    {"TextWordsSkipLeadingDigits",
     "a.txt",
     "foo_1 2bar x9",
     {"foo_1@1 Code|Level0", "bar@1 Code|Level0", "x9@1 Code|Level0"}},
    {"TextNationalLetterSpoilsTheRun",
     "a.txt",
     "Gr\xc3\xbc\xc3\x9f"
     "e9x_y ab\xe4 z",
     {"_y@1 Code|Level0", "z@1 Code|Level0"}},
    {"TextCountsOnlyLineFeeds",
     "a.txt",
     "a\r\nb\rc\n\rd",
     {"a@1 Code|Level0", "b@2 Code|Level0", "c@2 Code|Level0", "d@3 Code|Level0"}},
    {"EmptyText", "a.cpp", "", {}},
    {"CodeStringAndComment",
     "a.cpp",
     "x = \"hello world\"; // note",
     {"x@1 Code|Level0", "hello@1 Strings|Level0", "world@1 Strings|Level0",
      "note@1 Comments|Level0"}},
    {"CharLiteralHasNoWords", "a.cpp", "int a = 'b';", {"int@1 Code|Level0", "a@1 Code|Level0"}},
    {"NumbersAreWords", "a.cpp", "n = 0x1F;", {"n@1 Code|Level0", "0x1F@1 Code|Level0"}},
    {"RawStringWordsAreStringsOnTheirLines",
     "a.cpp",
     "s = R\"x(one \"two\"\nthree)x\"; n",
     {"s@1 Code|Level0", "one@1 Strings|Level0", "two@1 Strings|Level0", "three@2 Strings|Level0",
      "n@2 Code|Level0"}},
    {"DigitSeparatorsStayInTheNumber",
     "a.cpp",
     "n = 1'000; c = 'a';",
     {"n@1 Code|Level0", "1'000@1 Code|Level0", "c@1 Code|Level0"}},
    {"CommentWordsKeepTheirLines",
     "a.cpp",
     "\n\n/* one\r\ntwo\nthree */ x",
     {"one@3 Comments|Level0", "two@4 Comments|Level0", "three@5 Comments|Level0",
      "x@5 Code|Level0"}},
    {"EmptyLiteralsAndCommentsAreSkipped", "a.java", "\"\" /**/ /* 1 */ a", {"a@1 Code|Level0"}},
    {"JavaStringAndComment",
     "A.java",
     "s = \"ab cd\"; /* x */",
     {"s@1 Code|Level0", "ab@1 Strings|Level0", "cd@1 Strings|Level0", "x@1 Comments|Level0"}},
    {"BasicProcedureContext",
     "Form1.frm",
     "Private Sub Foo(x)\ny = 1\nEnd Sub\nz = 2",
     {"Private@1 Code|Level0", "Sub@1 Code|Level0", "Foo@1 Code|Level0 {Sub Foo@1}",
      "x@1 Code|Level0 {Sub Foo@1}", "y@2 Code|Level0 {Sub Foo@1}", "End@3 Code|Level0 {Sub Foo@1}",
      "Sub@3 Code|Level0", "z@4 Code|Level0"}},
    {"BasicExitSubKeepsTheProcedure",
     "m.bas",
     "function F\nexit sub\nEND FUNCTION\nfunction G\n",
     {"function@1 Code|Level0", "F@1 Code|Level0 {function F@1}",
      "exit@2 Code|Level0 {function F@1}", "sub@2 Code|Level0 {function F@1}",
      "END@3 Code|Level0 {function F@1}", "FUNCTION@3 Code|Level0", "function@4 Code|Level0",
      "G@4 Code|Level0 {function G@4}"}},
};

// Uses the row's name instead of its index, so a failure reads as
// "Scanners/WordsTest.ListsWordsWithLinesFlagsAndContexts/EmptyText" and one row can be run with a
// filter.
INSTANTIATE_TEST_SUITE_P(Scanners, WordsTest, ::testing::ValuesIn(kWordsCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The first walk leaves the scanner at its end, so reset() has to restore position, line and
// context together. The Basic text ends inside the open Sub A: a context that survived the reset
// would show up on the first word x.
TEST(ScannerTest, ResetWalksTheSameWordsAgain) {
    const std::pair<const char*, std::string> kFiles[] = {
        {"a.cpp", "void f() { /* a b */ \"c\"; }"},
        {"a.bas", "x\nSub A\ny"},
        {"a.txt", "p q\nr"},
    };
    for (const auto& [name, text] : kFiles) {
        const auto scanner = createScanner(name, text);
        const std::vector<std::string> first = ListWords(*scanner);
        scanner->reset();
        EXPECT_EQ(ListWords(*scanner), first) << name;
    }
}

// Passing the words that are not the wanted one, and the literals and comments that
// lack it, keeps every occurrence of that word, with its line, flags and context.
TEST(ScannerTest, PassingTextWithoutTheWordKeepsItsOccurrences) {
    const std::pair<const char*, std::string> kFiles[] = {
        {"a.cpp",
         "/* size of it */\nint f() {\n  // no match here\n  s = \"size\" \"other\";\n"
         "  return size; /* sizes */\n}\n"},
        {"A.java", "class A { /** size */ String s = \"x y\"; int size() { return 0; } }\n"},
    };
    for (const auto& [name, text] : kFiles) {
        std::vector<std::string> expected;
        for (const std::string& word : ListWords(name, text)) {
            // The "@" belongs to the prefix because it ends the word: "sizes@5" is not taken for
            // an occurrence of size.
            if (word.starts_with("size@")) {
                expected.push_back(word);
            }
        }
        const auto scanner = createScanner(name, text);
        // Set while the scanner still stands on its first word, so it holds for the whole walk
        // that follows.
        scanner->passTextWithout("size");
        const std::vector<std::string> passed = ListWords(*scanner);
        std::vector<std::string> occurrences;
        for (const std::string& word : passed) {
            // The scanner may still hand over words other than size, so they are filtered out
            // before the comparison.
            if (word.starts_with("size@")) {
                occurrences.push_back(word);
            }
        }
        EXPECT_EQ(occurrences, expected) << name;
        // Equal occurrences would also result if nothing were passed over at all. These words show
        // that something was: other and y stand in strings without size, match in a comment
        // without it, and return in plain code.
        EXPECT_FALSE(std::any_of(passed.begin(), passed.end(), [](const std::string& word) {
            return word.starts_with("other@") || word.starts_with("match@") ||
                   word.starts_with("y@") || word.starts_with("return@");
        })) << name;
    }
}

// The walk for one word ends after the word's last bytes: what follows them, a literal
// that never ends included, is not read.
TEST(ScannerTest, PassingTextWithoutTheWordEndsAfterItsLastOccurrence) {
    struct Case {
        const char* name;
        std::string text;
        // Holds only word and line, without flags and context.
        std::vector<std::string> occurrences;
    };
    // In the third row sizes is no occurrence, yet the walk must go on to the string that holds
    // size. The fourth has no occurrence at all, so its open literal must not be reached either.
    const std::vector<Case> cases = {
        {"a.cpp", "int size;\nclass size {};\nchar* s = \"open", {"size@1", "size@2"}},
        {"a.cpp", "/* size */ x \"open", {"size@1"}},
        {"a.cpp", "int sizes; \"size\" \"open", {"size@1"}},
        {"a.cpp", "int other; \"open", {}},
        {"A.java", "class A { int size; } \"open", {"size@1"}},
    };
    for (const Case& c : cases) {
        // Proves that the full walk does reach the open literal and fails there. Without this the
        // check below would say nothing, since it passes whenever no exception comes.
        EXPECT_THROW(ListWords(c.name, c.text), MessageException) << c.text;
        const auto scanner = createScanner(c.name, c.text);
        scanner->passTextWithout("size");
        std::vector<std::string> occurrences;
        for (const std::string& word : ListWords(*scanner)) {
            if (word.starts_with("size@")) {
                // Cuts at the first space, so "size@1 Code|Level0" becomes "size@1".
                occurrences.push_back(word.substr(0, word.find(' ')));
            }
        }
        EXPECT_EQ(occurrences, c.occurrences) << c.text;
    }
}

// Over generated texts made of fragments, the walk for the word "w" with the handler of
// factory keeps each of its occurrences as the full walk gives it: line, flags (class
// names included) and context.
void ExpectPassingTextWithoutTheWordKeepsItsOccurrences(HandlerFactory factory,
                                                        const std::vector<std::string>& fragments,
                                                        unsigned seed) {
    testing::FragmentTexts texts(fragments, 30, seed);
    const auto occurrences = [](const std::vector<std::string>& words) {
        std::vector<std::string> found;
        std::copy_if(words.begin(), words.end(), std::back_inserter(found),
                     [](const std::string& word) { return word.starts_with("w@"); });
        return found;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string text = texts.Next();
        std::vector<std::string> expected;
        // The full walk runs first because it decides whether the text can be used: if it throws,
        // there is no complete list to compare with.
        try {
            expected = occurrences(ListWords(*factory("a.cpp", text)));
        } catch (const MessageException&) {
            continue;  // a text that does not lex is compared by the test above
        }
        // Uses the same factory, name and text as the full walk, so passTextWithout() is the only
        // difference between the two.
        const auto scanner = factory("a.cpp", text);
        scanner->passTextWithout("w");
        // Ends the function at the first text that differs, rather than reporting up to 20000 of
        // them. The macro returns without a value, so this function must stay void.
        ASSERT_EQ(occurrences(ListWords(*scanner)), expected) << testing::Escaped(text);
    }
}

// Generated texts with nesting, literals and comments with and without the word, words
// that hold its bytes, "class", line continuations, markers and preprocessor lines.
TEST(ScannerTest, PassingTextWithoutTheWordMatchesTheFullWalkOnGeneratedTexts) {
    // Here xw and w1 hold the byte of the word without being it, while T::w and the w in strings
    // and comments are true occurrences. The fragment with the open quote makes texts whose full
    // walk may throw; those rounds are skipped.
    ExpectPassingTextWithoutTheWordKeepsItsOccurrences(
        createScanner,
        testing::SourceFragments({
            "::", ",",     "#define ", "struct ", "w",       "w ",      "xw",     "w1",
            "12", "\"w\"", "\"x\"",    "'w'",     "/* w */", "/* x */", "// w\n", "->*",
            "*/", "/",     "*",        "-",       "T::w",    "\"open",
        }),
        20261218);
}

// The same in the modern analysis, with namespaces, linkage blocks, class bodies,
// numbers with suffixes, separators and exponents, and prefixed and raw literals.
TEST(ScannerTest, ModernPassingTextWithoutTheWordMatchesTheFullWalkOnGeneratedTexts) {
    // In 1.5e+3w, .5w and 1'0w the w is part of a number, and the _w after u8"w" is a literal's
    // suffix. The raw string with delimiter d ends only at )d", so the )" inside it must not end
    // it early, and it spans a line feed that has to be counted.
    ExpectPassingTextWithoutTheWordKeepsItsOccurrences(createModernScanner,
                                                       testing::SourceFragments({
                                                           "namespace n ",
                                                           "inline namespace ",
                                                           "extern \"C\" ",
                                                           "class C ",
                                                           "struct ",
                                                           "~",
                                                           ":",
                                                           "public:",
                                                           "w",
                                                           "w ",
                                                           "xw",
                                                           "1.5e+3w",
                                                           ".5w",
                                                           "1'0w",
                                                           "0x1'F",
                                                           "u8\"w\"_w",
                                                           "L'w'",
                                                           "R\"(w)\"",
                                                           "R\"d(\n)\"w)d\"",
                                                           "/* w */",
                                                           "// w\n",
                                                           "->*",
                                                           "-",
                                                           "+",
                                                           ".",
                                                           "T::w",
                                                       }),
                                                       20261219);
}

TEST(ScannerTest, InitAttachesToANewText) {
    const std::string first = "/* a */ b";
    const std::string second = "c d";
    CppScanner scanner(first.data(), first.data() + first.size());
    ASSERT_EQ(scanner.word(), "a");
    scanner.init(second.data(), second.data() + second.size());
    EXPECT_THAT(ListWords(scanner), ElementsAreArray({"c@1 Code|Level0", "d@1 Code|Level0"}));

    TextScanner text(first.data(), first.data() + first.size(), FlagComments, 7);
    text.init(second.data(), second.data() + second.size());
    EXPECT_THAT(ListWords(text), ElementsAreArray({"c@1 0", "d@1 0"}));
}

TEST(ScannerTest, NestedTextScannerRestartsOnItsOwnLine) {
    const std::string text = "x\n/* a\nb */";
    const char* comment = text.data() + 2;
    TextScanner nested(comment, text.data() + text.size(), FlagComments, 2, comment,
                       ScannerContext{text.data(), text.data() + 1, 1});
    nested.next();
    nested.reset();
    EXPECT_THAT(ListWords(nested), ElementsAreArray({"a@2 Comments {x@1}", "b@3 Comments {x@1}"}));
}

// A tokenizer error leaves the handler on the line where the failing literal starts,
// however far the token before it lies, whether the words are walked or collected.
TEST(ScannerTest, AnErrorNamesTheLineTheFailingTokenStartsOn) {
    const struct {
        const char* fileName;
        std::string text;
        std::string error;
    } cases[] = {
        {"a.cpp", "const char* msgs[] = {\n    \"ok\",\n    \"unterminated\n};",
         "error: newline in constant at line 4 @3"},
        {"a.cpp", "int a; /* one\n two\n three */\"open\nx",
         "error: newline in constant at line 4 @3"},
        {"a.cpp", "int a;\n// note\n\n'x", "error: unexpected end of file @4"},
        {"a.cpp", "x\"abc\n", "error: newline in constant at line 2 @1"},
        {"A.java", "class A {\n/* a\n b */ char c = 'x\n}",
         "error: newline in constant at line 4 @3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto walking = createScanner(c.fileName, c.text);
        const std::vector<std::string> walked = testing::WalkedWordsAndFlags(*walking);
        // Guards back(), which is undefined on an empty vector.
        ASSERT_FALSE(walked.empty());
        // A failure is the last entry of the list, after the words that were read before it.
        EXPECT_EQ(walked.back(), c.error);
        const auto collecting = createScanner(c.fileName, c.text);
        const std::vector<std::string> collected = testing::CollectedWordsAndFlags(*collecting);
        ASSERT_FALSE(collected.empty());
        EXPECT_EQ(collected.back(), c.error);
    }
}

}  // namespace
}  // namespace trovine

namespace trovine {
namespace {

// «word@line Flags {context}» of every identifier and number a token stream delivers,
// then «error: MESSAGE @line» when it fails.
template <class Stream>
std::vector<std::string> CodeWordsOf(std::string_view text) {
    std::vector<std::string> words;
    // Takes the base class, so both kinds of stream are described by the same code and a
    // difference can only come from the streams.
    const auto describe = [&words](const SourceScanner& at) {
        std::string context;
        // The pointer is null outside a context; the entry then ends in "{}".
        if (at.contextStart() != nullptr) {
            context = std::string(at.contextStart(), at.contextEnd());
        }
        words.push_back(std::string(at.word()) + "@" + std::to_string(at.line()) + " " +
                        testing::FlagNames(at.flags()) + " {" + context + "}");
    };
    Stream stream;
    try {
        // init() already moves to the first token and may fail there, so it belongs inside the
        // try. The stream is declared outside it because the handler still asks for its line.
        stream.init(text.data(), text.data() + text.size());
        for (; stream.hasToken(); stream.next()) {
            // The token stream also stops at blanks and operators, so its words are picked by
            // kind. The scanner stops at words, those of comments and strings included, so there
            // FlagCode decides. With a plain if, both branches would have to compile for both
            // types.
            if constexpr (std::is_same_v<Stream, CppTokenStream>) {
                if (stream.kind() == kIdentifier || stream.kind() == kIntegerLiteral) {
                    describe(stream);
                }
            } else if ((stream.flags() & FlagCode) != 0) {
                describe(stream);
            }
        }
    } catch (const MessageException& e) {
        words.push_back("error: " + e.text() + " @" + std::to_string(stream.line()));
    }
    return words;
}

// The word walk passes runs of white space without stopping; its words in code, their
// lines, flags and contexts, and the line of an error, are those of the token stream
// that stops at every token. Generated texts of blanks, line ends of every form, line
// continuations, 0x01 bytes, preprocessor lines, braces, literals and comments.
TEST(ScannerTest, PassingWhiteSpaceChangesNoWordOfTheCode) {
    // The literal broken by a line feed makes some of the texts fail, so the message and line of
    // an error are compared as well.
    const std::vector<std::string> fragments = testing::SourceFragments({
        "#define ",
        "a",
        "b1",
        "42",
        "\"s t\"",
        "'c'",
        "/* c */",
        "// c\n",
        "\"open\n",
    });
    testing::FragmentTexts texts(fragments, 16, 20261215);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = texts.Next();
        ASSERT_EQ(CodeWordsOf<CppScanner>(text), CodeWordsOf<CppTokenStream>(text))
            << testing::Escaped(text);
    }
}

}  // namespace
}  // namespace trovine
