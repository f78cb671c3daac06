#include "view/ItemList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Utils/Log.h"
#include "Utils/Message.h"
#include "analysis/LanguageScanners.h"
#include "app/DatabaseParameters.h"
#include "tests/scan/FakeHandler.h"
#include "tests/search/CallFixture.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::CallFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::IsolatedEnvironment;
using testing::SourceFile;
using Strings = std::vector<std::string>;

// Compact forms of lines for whole-list comparisons: "- name" / "+ name" for headers,
// "o TEXT" for occurrences (the text as written, line-number prefix included),
// "c TEXT" for context lines, "r NAME" for receivers, "----" for separators.
std::string Describe(const ItemLine& line) {
    // The order of the tests matters, because the kinds are read from the display text. Receivers
    // have no mark of their own, so whatever no earlier test claims, even an empty text, comes out
    // as "r ".
    const std::string& d = line.display;
    if (IsHeader(d)) {
        return d.substr(0, d.find('\t'));
    }
    // Must come before the context test: IsContextLine accepts a separator too, and it would then
    // show as "c " with part of its dashes cut off.
    if (line == SeparatorLine()) {
        return "----";
    }
    if (IsOccurrenceLine(d)) {
        return "o " + std::string(OccurrenceText(d, false));
    }
    if (IsContextLine(d)) {
        // Drops the four blanks of the indent. IsContextLine wants at least five characters, so
        // something is left after the cut.
        return "c " + d.substr(4);
    }
    return "r " + d;
}

Strings DescribeAll(const ItemLines& lines) {
    Strings all;
    for (const ItemLine& line : lines) {
        all.push_back(Describe(line));
    }
    return all;
}

// Hand-made lines: "- name" a header, "c TEXT" a context, "o TEXT" an occurrence.
ItemLines LinesOf(const Strings& described, bool withLineNumbers = false) {
    ItemLines lines;
    int number = 0;
    for (const std::string& d : described) {
        ++number;
        const std::string text = d.substr(2);
        if (d[0] == '-') {
            lines.push_back(ExpandedHeaderLine("/src/" + text));
        } else if (d[0] == 'c') {
            lines.push_back(ContextLine(text, "/src/f", number));
        } else {
            // Any mark other than '-' or 'c' ends here, so "+ name" would become an occurrence and
            // not a collapsed header.
            lines.push_back(OccurrenceLine(text, "/src/f", number, withLineNumbers));
        }
    }
    return lines;
}

// The character after the word decides, together with what is open before it: ";", "=", "[", "(",
// a blank or the end of the text pass, while a comma or an earlier "(" rules the line out. The
// comparison respects case, so "getCount" does not contain "count".
TEST(IsPublicDeclaration, NeedsAnAccessWordAndADeclarationAfterTheWord) {
    const struct {
        const char* text;
        bool declaration;
    } cases[] = {
        {"public int count;", true},
        {"  private int count = 0;", true},
        {"protected int count[];", true},
        {"public int count", true},
        {"public void count(int n) {", true},
        {"public class count extends Base {", true},
        {"public class count implements Runnable", true},
        {"public int count ;", true},
        {"int count;", false},                             // no access word
        {"public int total;", false},                      // word missing
        {"public int count, total;", false},               // "," after the word
        {"public void set(int count);", false},            // inside parentheses
        {"public void set(int a) { count = a; }", false},  // a "(" was open before it
        {"public Count getCount();", false},               // only other cases of the word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsPublicDeclaration(c.text, "count"), c.declaration);
    }
}

// The text is judged by its tokens, which is why a leading comment does no harm while a leading
// "typedef" does. Only a semicolon directly behind the name makes it a mere mention; one blank in
// between is enough to count as a declaration.
TEST(IsEnumDeclaration, IsEnumAndANameNotDirectlyFollowedBySemicolon) {
    const struct {
        const char* text;
        bool declaration;
    } cases[] = {
        {"enum Color { red, green };", true},
        {"enum Color", true},  // the body follows on the next line
        {"/* kinds */ enum Color {", true},
        {"enum Color ;", true},  // the blank, not the semicolon, follows the name
        {"enum Color;", false},
        {"typedef enum Color { red } Color;", false},
        {"enum { red };", false},
        {"Color c;", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsEnumDeclaration(c.text), c.declaration);
    }
    // An unclosed quote can't be split into tokens, so the call throws instead of answering false.
    // Callers have to be ready for that; ArrangeLogicalView shows the message in the line.
    EXPECT_THROW(IsEnumDeclaration("enum \"Color"), MessageException);
}

struct LogicalCase {
    // Becomes part of the test's name, so it must be unique within the table and made of letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    Strings lines;
    std::string word;
    bool publicFirst;
    Strings arranged;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const LogicalCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrangeLogicalViewTest : public ::testing::TestWithParam<LogicalCase> {};

// Each case runs with and without line numbers and must give the same arrangement, which shows
// that the number prefix does not disturb the search for declarations.
TEST_P(ArrangeLogicalViewTest, RegroupsTheFileView) {
    const LogicalCase& c = GetParam();
    for (const bool withLineNumbers : {false, true}) {
        SCOPED_TRACE(withLineNumbers ? "with line numbers" : "without line numbers");
        ItemLines lines = LinesOf(c.lines, withLineNumbers);
        ArrangeLogicalView(lines, c.word, c.publicFirst, withLineNumbers);
        Strings arranged;
        for (const ItemLine& line : lines) {
            // Describe would keep the number prefix. Here it is removed with the same flag the
            // lines were built with, so "3: public int count;" compares as "public int count;" and
            // one expected list serves both passes.
            arranged.push_back(IsOccurrenceLine(line.display)
                                   ? "o " +
                                         std::string(OccurrenceText(line.display, withLineNumbers))
                                   : Describe(line));
        }
        EXPECT_THAT(arranged, ElementsAreArray(c.arranged));
    }
}

// Has to stay above kLogicalCases, which copies it: both are initialised at run time, in the order
// in which they are defined in this file.
const Strings kCounter = {
    "- A.java", "c class Foo", "o public int count;", "o count = 1;", "c void inc()", "o count++;",
};

// The file headers disappear in every case, and a separator stands only between regions that hold
// something. A lifted declaration takes its context along: "class Foo" is copied because "count =
// 1;" still needs it, while "class Bar" is moved because the declaration was its only line. With
// publicFirst off, the outside lines of several files gather on top, so "Color e;" from b.h lands
// ahead of the first function.
const LogicalCase kLogicalCases[] = {
    {"DeclarationLiftedWithACopyOfItsContext",
     kCounter,
     "count",
     true,
     {"c class Foo", "o public int count;", "----", "c class Foo", "o count = 1;", "----",
      "c void inc()", "o count++;"}},
    {"WithoutPublicFirstTheDeclarationStaysInItsClass",
     kCounter,
     "count",
     false,
     {"c class Foo", "o public int count;", "o count = 1;", "----", "c void inc()", "o count++;"}},
    {"ContextMovedWhenNothingOfItsGroupStays",
     {"- B.java", "c class Bar", "o private Count count = new Count();", "c void run()",
      "o count.go();", "o if (count != null) count.stop();"},
     "count",
     true,
     {"c class Bar", "o private Count count = new Count();", "----", "c void run()",
      "o count.go();", "o if (count != null) count.stop();"}},
    {"EnumsOnTopThenTheTidiedHeaderLines",
     {"- a.h", "o enum Color { red };", "o Color c;", "c void f()", "o Color d;"},
     "Color",
     true,
     {"o Color c;", "o enum Color { red };", "----", "c void f()", "o Color d;"}},
    {"WithoutPublicFirstHeadersGoAndOutsideLinesStayOnTop",
     {"- a.h", "o enum Color { red };", "o Color c;", "c void f()", "o Color d;", "- b.h",
      "o Color e;"},
     "Color",
     false,
     {"o enum Color { red };", "o Color c;", "o Color e;", "----", "c void f()", "o Color d;"}},
    {"NothingOutsideFunctions",
     {"- a.cpp", "c void f()", "o g(x);", "o h(x);"},
     "x",
     true,
     {"c void f()", "o g(x);", "o h(x);"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ArrangeLogicalViewTest, ::testing::ValuesIn(kLogicalCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The unclosed quote makes IsEnumDeclaration throw. ArrangeLogicalView must catch that and append
// the message to the line's text, so that one odd source line does not cost the user the whole
// list.
TEST(ArrangeLogicalView, AnEnumTestFailureIsShownInTheLine) {
    ItemLines lines = LinesOf({"- a.c", "o enum \"Color"});
    ArrangeLogicalView(lines, "Color", true, false);
    // The line went to the top region; the tidy-up then dropped its header.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(DescribeAll(lines)[0], ::testing::StartsWith("o enum \"Color Error: "));
    EXPECT_EQ(lines[1], SeparatorLine());
}

// The first read finds nothing stored and yields the defaults 50, false and true. The second must
// replace all three values, and imports keeps its false through both reads because it does not
// come from the settings.
TEST(ReadItemListSettings, TakesTheProfileValuesAndKeepsTheBoxes) {
    IsolatedEnvironment env;
    ItemListOptions options;
    options.imports = false;
    ReadItemListSettings(options);
    EXPECT_EQ(options.autoExpandLimit, 50);
    EXPECT_FALSE(options.displayLineNumbers);
    EXPECT_TRUE(options.publicFirst);
    WriteSetting(setting::kAutoExpandLimit, 7);
    WriteSetting(setting::kDisplayLineNumbers, true);
    WriteSetting(setting::kPublicFirst, false);
    ReadItemListSettings(options);
    EXPECT_EQ(options.autoExpandLimit, 7);
    EXPECT_TRUE(options.displayLineNumbers);
    EXPECT_FALSE(options.publicFirst);
    EXPECT_FALSE(options.imports);
}

// A call lookup that gives fixed records and counts the class lookups.
class FakeCalls final : public CallLookup {
public:
    // Returned for any word asked, so a test decides the result by filling this before it rebuilds
    // the list.
    Anything records;
    std::map<std::string, ClassLocation> classes;
    // Repeated names are kept, so a class that is looked up twice would show up twice here.
    Strings lookedUp;

    Anything findCalls(std::string_view) override { return records; }
    ClassLocation locateClassDefinition(std::string_view className) override {
        lookedUp.emplace_back(className);
        const auto found = classes.find(std::string(className));
        // An unknown class gives an empty location and no error. The list then shows the receiver
        // with the data "\t0".
        return found == classes.end() ? ClassLocation{} : found->second;
    }
};

// The ending of the path picks the scanner. A ".fake" source can state its contexts directly with
// "#ctx" lines and provoke a scan error with BOOM; other files get the real scanner for their
// language.
std::unique_ptr<SourceScanner> TestHandler(std::string_view path, std::string_view text) {
    return path.ends_with(".fake") ? testing::FakeHandler::Create(path, text)
                                   : createScanner(path, text);
}

// Source files in a database, an item list over them, and what its hooks saw.
class ItemListTest : public ::testing::Test {
protected:
    // The model is built from the database and the call lookup, so files_ and calls_ must be
    // declared above model_. The hooks use members declared below it, which is fine because they
    // are set in the constructor body, after all members exist.
    ItemListTest() : model_(files_.database(), TestHandler, calls_) {
        model_.SetPreviewHook([this] {
            // Dereferences the selection, so the model has to select a line before it asks for a
            // preview.
            previews_.push_back(Describe(model_.lines()[*model_.selection()]));
            // Taken during the preview itself: after Rebuild returns the counter is back at 0, and
            // a test could no longer see that it had been raised.
            countersSeen_.push_back(model_.buildCounter());
        });
        model_.SetFocusHook([this] { ++focused_; });
        // Keeps a fill down to its collapsed headers; tests that want more switch it on or expand
        // by hand.
        model_.options().autoExpand = false;
    }

    // Returns the full path as it appears in the lines' data. The order of the calls matters to
    // the tests, because the file added last is listed first.
    std::string Add(const std::string& name, const std::string& text) {
        return files_.Add({name, text});
    }
    Strings Lines() const { return DescribeAll(model_.lines()); }
    std::string LogText() const { return env_.LogText(); }

    IsolatedEnvironment env_;
    CallFixture files_;
    FakeCalls calls_;
    ItemListModel model_;
    Strings previews_;
    std::vector<int> countersSeen_;
    int focused_ = 0;
};

// A word found nowhere leaves the title without a count, the button disabled and nothing selected.
// It doesn't move the focus either, so the three rebuilds give only two focus calls.
TEST_F(ItemListTest, TabTitleCountsTheFiles) {
    Add("a.cpp", "int one;\nint three;\n");
    Add("b.cpp", "int three;\n");
    Add("c.cpp", "int three;\n");
    const struct {
        const char* word;
        const char* title;
        std::size_t lines;
        bool buttonEnabled;
    } cases[] = {
        {"one", "File View [1 file]", 1, true},
        {"three", "File View [3 files]", 3, true},
        {"none", "File View", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_FALSE(model_.Rebuild(c.word, ItemView::kFile));
        EXPECT_EQ(model_.fileTabTitle(), c.title);
        EXPECT_EQ(model_.lines().size(), c.lines);
        EXPECT_EQ(model_.expandAllButton().enabled, c.buttonEnabled);
        EXPECT_EQ(model_.selection().has_value(), c.lines > 0);
        EXPECT_EQ(model_.buildCounter(), 0);
    }
    EXPECT_EQ(focused_, 2);
    EXPECT_EQ(model_.defaultButton(), ItemListButton::kPreview);
    EXPECT_THAT(previews_, IsEmpty());  // a fill without AutoExpand previews nothing
}

// a.cpp holds the word as well but matches neither pattern, and b.hpp leads because it was added
// last. When the wildcard box is off, the typed pattern is ignored and the database's own
// wildcards apply.
TEST_F(ItemListTest, FileViewListsNewestFirstThroughTheActiveWildcards) {
    Add("a.cpp", "int x;\n");
    Add("a.h", "int x;\n");
    Add("b.hpp", "int x;\n");
    model_.options().wildcards = ActiveWildcards(true, "*.h;*.hpp", files_.database());
    ASSERT_FALSE(model_.Rebuild("x", ItemView::kFile));
    EXPECT_THAT(Lines(), ElementsAre("+ b.hpp", "+ a.h"));
    EXPECT_EQ(model_.lines()[0].data, files_.dir() / "b.hpp");
    EXPECT_EQ(model_.lines()[0].style, kCollapsedHeaderStyle);
    EXPECT_EQ(ActiveWildcards(false, "*.h", files_.database()), files_.database().GetWildcards());
}

TEST_F(ItemListTest, ExpansionShowsExactCaseOccurrencesUnderTheirContexts) {
    const std::string path = Add("a.fake",
                                 "foo Foo\n"
                                 "#ctx void g()\n"
                                 "foo\n"
                                 "#ctx void f()\n"
                                 "FOO foo\n"
                                 "foo\n");
    ASSERT_FALSE(model_.Rebuild("foo", ItemView::kFile));
    model_.ExpandHeader(0);
    // Sorted by context, then line; the header stays selected.
    EXPECT_THAT(Lines(), ElementsAre("- a.fake", "o foo Foo", "c void f()", "o FOO foo", "o foo",
                                     "c void g()", "o foo"));
    EXPECT_EQ(model_.lines()[0].style, kExpandedHeaderStyle);
    EXPECT_EQ(model_.lines()[2].data, path + "\t4");
    EXPECT_EQ(model_.lines()[3].data, path + "\t5");
    EXPECT_EQ(model_.selection(), 0u);
    // The button follows only when asked to.
    EXPECT_EQ(model_.expandAllButton().caption, "Expand &All");
    model_.UpdateExpandAllButton();
    EXPECT_EQ(model_.expandAllButton().caption, "Collapse &All");
}

TEST_F(ItemListTest, OccurrenceLinesFollowTheOptions) {
    // The line is 5 + 250 + 1 = 256 characters long, beyond the 200 that are shown: 197 of its own
    // and three dots.
    const std::string longLine = "List " + std::string(250, 'x') + ";";
    Add("A.java",
        "import java.util.List;\n"
        "class A {\n"
        "  List items;\n" +
            std::string(8, '\n') + longLine + "\n}\n");
    const std::string cut = longLine.substr(0, 197) + "...";
    const struct {
        const char* what;
        bool imports;
        bool numbers;
        Strings lines;
    } cases[] = {
        {"imports",
         true,
         false,
         {"- A.java", "o import java.util.List;", "c class A ", "o List items;", "o " + cut}},
        {"no imports", false, false, {"- A.java", "c class A ", "o List items;", "o " + cut}},
        {"line numbers",
         false,
         true,
         {"- A.java", "c class A ", "o 3: List items;", "o 12: " + cut}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model_.options().imports = c.imports;
        model_.options().displayLineNumbers = c.numbers;
        ASSERT_FALSE(model_.Rebuild("List", ItemView::kFile));
        model_.ExpandHeader(0);
        EXPECT_THAT(Lines(), ElementsAreArray(c.lines));
    }
    // The number is added after the cut, so the prefix comes on top of the 200 characters and
    // takes nothing from the source text.
    EXPECT_EQ(model_.lines().back().display, "         12: " + cut);
}

// A file that can't be scanned and one that is gone from the disk both end as an expanded header
// with nothing below it, and neither stops the other files. Only the scan error is logged; the
// missing file passes silently. The result and its order must be the same with 0 and with 2
// threads.
TEST_F(ItemListTest, FailuresWhileExpandingLeaveTheHeaderExpanded) {
    const std::string broken = Add("broken.fake", "x BOOM x\n");
    const std::string gone = Add("gone.cpp", "int x;\n");
    Add("fine.fake", "x\n");
    std::filesystem::remove(gone);
    for (const unsigned threads : {0u, 2u}) {
        SCOPED_TRACE(threads);
        // Each pass starts with no log, or the second would be satisfied by the message the first
        // one wrote.
        std::filesystem::remove(LogFileName());
        model_.options().expandThreads = threads;
        ASSERT_FALSE(model_.Rebuild("x", ItemView::kFile));
        model_.ExpandAll();
        EXPECT_THAT(Lines(), ElementsAre("- fine.fake", "o x", "- gone.cpp", "- broken.fake"));
        EXPECT_THAT(LogText(), HasSubstr("Error: " + broken + ": error: bad token\n"));
        EXPECT_THAT(LogText(), ::testing::Not(HasSubstr("gone.cpp")));
    }
}

// Without handlers of its own, the list reads a file as the database's analysis scanned
// it: the classic analysis fails on the open literal, the modern one lists the file as
// text, every occurrence without a context.
TEST_F(ItemListTest, ExpansionFollowsTheDatabasesAnalysis) {
    const std::string path = Add("open.cpp", "int word_a;\nconst char* s = \"open\nint word_a;\n");
    const DatabaseParameters parameters(files_.database().GetDatabasePath());
    const struct {
        const char* analysis;  // "" for none in the master file
        Strings lines;
        bool logged;
    } cases[] = {
        {"", {"- open.cpp"}, true},
        {"classic", {"- open.cpp"}, true},
        {"modern", {"- open.cpp", "o int word_a;", "o int word_a;"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.analysis);
        std::filesystem::remove(LogFilePath());
        // The case without a setting has to run first: what a pass writes stays in the database's
        // parameters for those after it.
        if (*c.analysis != '\0') {
            parameters.Write("Analysis", c.analysis);
        }
        DatabaseCallLookup calls(files_.database());
        // This constructor takes no scanner function, unlike the fixture's model. A new model per
        // pass makes sure that the analysis just written is the one in use.
        ItemListModel model(files_.database(), calls);
        ASSERT_FALSE(model.Rebuild("word_a", ItemView::kFile));
        model.ExpandAll();
        EXPECT_EQ(DescribeAll(model.lines()), c.lines);
        EXPECT_EQ(LogText().find(path + ": error: newline in constant") != std::string::npos,
                  c.logged)
            << LogText();
    }
}

TEST_F(ItemListTest, ExpandAndCollapseAllFollowTheButton) {
    Add("a.fake", "x\nx\n");
    Add("b.fake", "x\n");
    ASSERT_FALSE(model_.Rebuild("x", ItemView::kFile));
    // The header moves from 1 to 2 because b.fake above it gains one line.
    model_.Select(1);  // "+ a.fake"
    model_.ClickExpandAll();
    EXPECT_THAT(Lines(), ElementsAre("- b.fake", "o x", "- a.fake", "o x", "o x"));
    EXPECT_EQ(model_.selection(), 2u);  // the selection stays on its line
    EXPECT_EQ(model_.expandAllButton(), (ExpandAllButton{true, "Collapse &All"}));
    // This occurrence vanishes when the files collapse, and with no line left to stay on, the
    // selection is cleared.
    model_.Select(4);
    model_.ClickExpandAll();
    EXPECT_THAT(Lines(), ElementsAre("+ b.fake", "+ a.fake"));
    EXPECT_EQ(model_.selection(), std::nullopt);
    EXPECT_EQ(model_.expandAllButton(), (ExpandAllButton{true, "Expand &All"}));

    // The keys act on the selected header only, each in its direction.
    model_.Select(1);
    // The header is collapsed already, so the key changes nothing; the same goes for the second
    // kExpand below. This is what sets the keys apart from ToggleHeader.
    model_.ApplyKey(ListKeyAction::kCollapse);
    EXPECT_THAT(Lines(), ElementsAre("+ b.fake", "+ a.fake"));
    model_.ApplyKey(ListKeyAction::kExpand);
    EXPECT_THAT(Lines(), ElementsAre("+ b.fake", "- a.fake", "o x", "o x"));
    model_.ApplyKey(ListKeyAction::kExpand);
    EXPECT_EQ(model_.lines().size(), 4u);
    model_.Select(0);
    model_.ApplyKey(ListKeyAction::kExpand);
    // The caption turns to "Collapse" once no collapsed header is left, and goes back to "Expand"
    // as soon as one of them is closed again.
    EXPECT_EQ(model_.expandAllButton().caption, "Collapse &All");
    model_.Select(1);
    model_.ApplyKey(ListKeyAction::kCollapse);  // not a header
    EXPECT_EQ(model_.lines().size(), 5u);
    model_.Select(0);
    model_.ApplyKey(ListKeyAction::kCollapse);
    EXPECT_THAT(Lines(), ElementsAre("+ b.fake", "- a.fake", "o x", "o x"));
    EXPECT_EQ(model_.expandAllButton().caption, "Expand &All");

    model_.ToggleHeader(1);
    EXPECT_THAT(Lines(), ElementsAre("+ b.fake", "+ a.fake"));
    // Switching the option off leaves the list as it stands, while switching it on expands at
    // once: two headers and three occurrences make five lines.
    model_.SetAutoExpand(false);
    EXPECT_EQ(model_.lines().size(), 2u);
    model_.SetAutoExpand(true);
    EXPECT_EQ(model_.lines().size(), 5u);
}

// The limit is inclusive and counts files: two files stay collapsed at 1 and expand at 2. Only an
// expanded list steps on from its first header to an occurrence, which then causes the single
// preview.
TEST_F(ItemListTest, AutoExpandUpToTheLimitThenSteps) {
    Add("a.fake", "#ctx void f()\nx\n");
    Add("b.fake", "x\n");
    model_.options().autoExpand = true;
    model_.options().autoExpandLimit = 1;
    ASSERT_FALSE(model_.Rebuild("x", ItemView::kFile));
    EXPECT_THAT(Lines(), ElementsAre("+ b.fake", "+ a.fake"));
    EXPECT_THAT(previews_, IsEmpty());

    model_.options().autoExpandLimit = 2;
    ASSERT_FALSE(model_.Rebuild("x", ItemView::kFile));
    EXPECT_THAT(Lines(), ElementsAre("- b.fake", "o x", "- a.fake", "c void f()", "o x"));
    EXPECT_EQ(model_.expandAllButton().caption, "Collapse &All");
    EXPECT_THAT(previews_, ElementsAre("o x"));
    EXPECT_EQ(model_.selection(), 1u);
    EXPECT_EQ(model_.defaultButton(), ItemListButton::kNext);
    // The editor launch stays blocked while the rebuild previews.
    EXPECT_THAT(countersSeen_, ElementsAre(::testing::Gt(0)));
    EXPECT_EQ(model_.buildCounter(), 0);
}

TEST_F(ItemListTest, GlobalsFirstStartsWithTheOccurrencesOutsideContexts) {
    Add("a.fake", "#ctx void f()\nx\n");
    Add("b.fake", "x\n#ctx void g()\nx\n");
    model_.options().autoExpand = true;
    ASSERT_FALSE(model_.SetGlobalsFirst(true));  // no lines: nothing to step to
    ASSERT_FALSE(model_.Rebuild("x", ItemView::kFile));
    ASSERT_THAT(Lines(), ElementsAre("- b.fake", "o x", "c void g()", "o x", "- a.fake",
                                     "c void f()", "o x"));
    EXPECT_EQ(model_.selection(), 1u);
    EXPECT_EQ(model_.searchPhase(), true);
    EXPECT_FALSE(model_.Next());
    EXPECT_EQ(model_.selection(), 3u);
    EXPECT_EQ(model_.searchPhase(), false);
    EXPECT_FALSE(model_.Next());
    EXPECT_EQ(model_.selection(), 6u);
    EXPECT_TRUE(model_.Next());  // the cycle starts over
    EXPECT_EQ(model_.selection(), 1u);
    EXPECT_EQ(model_.searchPhase(), true);
}

TEST(ItemListNext, StepsThroughOccurrenceLines) {
    // By index, g1 and g2 at 1 and 6 lie outside contexts, while u1, u2 and u3 at 3, 4 and 8 lie
    // inside. The header at 5 ends the reach of f(), which is why g2 counts as outside.
    const Strings lines = {"- a", "o g1", "c f()", "o u1", "o u2", "- b", "o g2", "c h()", "o u3"};
    const struct {
        const char* what;
        bool globalsFirst;
        bool phase;  // for Globals first
        std::size_t from;
        std::optional<std::size_t> to;
        bool sound;
        bool phaseAfter;
    } cases[] = {
        {"next below", false, false, 1, 3, false, false},
        {"from a context", false, false, 2, 3, false, false},
        {"wraps with the sound", false, false, 8, 1, true, false},
        {"globals: next without context", true, true, 1, 6, false, true},
        {"globals: then the others from the top", true, true, 6, 3, false, false},
        {"globals: others in order", true, false, 3, 4, false, false},
        {"globals: the cycle starts over", true, false, 8, 1, true, true},
    };
    // An empty database is enough, as SetLines gives the model its lines directly.
    CallFixture none;
    FakeCalls calls;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemListModel model(none.database(), TestHandler, calls);
        int previews = 0;
        model.SetPreviewHook([&] { ++previews; });
        model.SetLines(LinesOf(lines));
        (void)model.SetGlobalsFirst(c.globalsFirst);
        if (c.globalsFirst && !c.phase) {
            // Reach phase off: step past every occurrence outside contexts.
            model.Select(6);
            ASSERT_FALSE(model.Next());
        }
        // Selecting a line leaves the phase alone, so the phase reached above still holds when the
        // step starts from c.from.
        model.Select(c.from);
        EXPECT_EQ(model.Next(), c.sound);
        EXPECT_EQ(model.selection(), c.to);
        EXPECT_EQ(model.searchPhase(), c.phaseAfter);
    }
}

// The search comes round to the line it started from. That counts neither as a step nor as a wrap:
// no preview, no sound and no new default button.
TEST(ItemListNext, OnTheOnlyOccurrenceDoesNothing) {
    CallFixture none;
    FakeCalls calls;
    ItemListModel model(none.database(), TestHandler, calls);
    int previews = 0;
    model.SetPreviewHook([&] { ++previews; });
    EXPECT_FALSE(model.Next());  // no selection
    model.SetLines(LinesOf({"- a", "c f()", "o u"}));
    model.Select(2);
    EXPECT_FALSE(model.Next());
    EXPECT_EQ(model.selection(), 2u);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(model.defaultButton(), ItemListButton::kNone);
}

// The match ignores case. A context survives if an occurrence of its own matches, even with
// dropped lines between them, but a header is kept only when an occurrence follows it directly in
// the filtered list. The first remaining occurrence is selected and previewed; if nothing remains,
// the selection is cleared.
TEST_F(ItemListTest, FindInResultKeepsMatchingOccurrencesAndWhatLeadsToThem) {
    model_.SetLines(LinesOf({"- a", "c void f()", "o g(x);", "o Total(x);", "c void h()", "o g(y);",
                             "- b", "o total = 0;", "- c", "c class K", "o k;"}));
    EXPECT_TRUE(model_.FindInResultAccepts("TOTAL"));
    EXPECT_TRUE(model_.FindInResultAccepts("class"));  // any line counts for acceptance
    EXPECT_FALSE(model_.FindInResultAccepts("absent"));
    EXPECT_EQ(ItemListModel::TermNotFoundMessage("absent"), "Term 'absent' not found in result.");

    model_.FilterByTerm("total");
    // "- a" goes too: a context line, not an occurrence, follows it.
    EXPECT_THAT(Lines(), ElementsAre("c void f()", "o Total(x);", "- b", "o total = 0;"));
    EXPECT_EQ(model_.selection(), 1u);
    EXPECT_THAT(previews_, ElementsAre("o Total(x);"));

    model_.SetLines(LinesOf({"c void f()", "o g(x);", "o h(y);"}));
    model_.FilterByTerm("y");
    EXPECT_THAT(Lines(), ElementsAre("c void f()", "o h(y);"));
    EXPECT_EQ(model_.selection(), 1u);  // below a first context line
    model_.FilterByTerm("absent");
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_EQ(model_.selection(), std::nullopt);
}

TEST_F(ItemListTest, LogicalViewRegroupsAllFilesAndTurnsGlobalsFirstOff) {
    Add("A.java",
        "class Foo {\n"
        "  public int count;\n"
        "  void inc() { count++; count--; }\n"
        "}\n");
    ASSERT_FALSE(model_.SetGlobalsFirst(true));
    ASSERT_FALSE(model_.Rebuild("count", ItemView::kLogical));
    // Java's members all lie in their class: the context is copied above the
    // declaration and the uses stay in the class region.
    const std::string uses = "o void inc() { count++; count--; }";
    EXPECT_THAT(Lines(), ElementsAre("c class Foo ", "o public int count;", "----", "c class Foo ",
                                     uses, uses, "----"));
    EXPECT_FALSE(model_.globalsFirst());
    EXPECT_EQ(model_.selection(), 1u);
    EXPECT_THAT(previews_, ElementsAre("o public int count;"));
    EXPECT_EQ(model_.fileTabTitle(), "File View [1 file]");
    EXPECT_EQ(model_.buildCounter(), 0);
}

// The records come in mixed order, and the list sorts them by receiver class, then file, then
// line. The empty receiver sorts first and gets no receiver line, so its call stands directly
// under its context.
TEST_F(ItemListTest, CallsViewGroupsByReceiverClass) {
    const auto record = [](const char* type, const char* context, const char* file, int line) {
        Anything r;
        r["file"] = file;
        r["line"] = line;
        r["context"] = context;
        r["contextLine"] = 1;
        r["text"] = std::string("call at ") + std::to_string(line);
        r["typeNameReceiver"] = type;
        return r;
    };
    calls_.records.append(record("CView", "void g()", "/b.cpp", 9));
    calls_.records.append(record("", "void f()", "/a.cpp", 3));
    calls_.records.append(record("CDoc", "void f()", "/a.cpp", 5));
    calls_.records.append(record("CView", "void f()", "/a.cpp", 7));
    calls_.records.append(record("CView", "void f()", "/a.cpp", 2));
    calls_.classes["CView"] = {"/view.h", 4};
    model_.options().onlyCalls = true;
    ASSERT_FALSE(model_.Rebuild("push", ItemView::kLogical));
    // A context repeats only where it changes, receiver lines in between or not.
    EXPECT_THAT(Lines(),
                ElementsAre("c void f()", "o call at 3", "r CDoc", "o call at 5", "r CView",
                            "o call at 2", "o call at 7", "c void g()", "o call at 9"));
    // One lookup per class although CView has three calls, and none for the call without a
    // receiver class. CDoc is unknown to the lookup, hence the "\t0" below.
    EXPECT_THAT(calls_.lookedUp, ElementsAre("CDoc", "CView"));
    EXPECT_EQ(model_.lines()[2].data, "\t0");
    EXPECT_EQ(model_.lines()[4].data, "/view.h\t4");
    EXPECT_EQ(model_.lines()[4].style, kReceiverStyle);
    // Line 0 is no occurrence: Next moves on from it.
    EXPECT_THAT(previews_, ElementsAre("c void f()", "o call at 3"));
    EXPECT_EQ(model_.selection(), 1u);
    EXPECT_EQ(model_.buildCounter(), 0);

    EXPECT_FALSE(model_.Rebuild("", ItemView::kLogical));
    EXPECT_THAT(Lines(), IsEmpty());
}

// The tab title and the lines belong to the listing shown: the calls view counts no
// files, and a cleared list (another database) shows no word at all.
TEST_F(ItemListTest, TheCallsViewAndAClearedListShowNoCountOfFiles) {
    Add("a.cpp", "int three;\n");
    Add("b.cpp", "int three;\n");
    ASSERT_FALSE(model_.Rebuild("three", ItemView::kFile));
    ASSERT_EQ(model_.fileTabTitle(), "File View [2 files]");
    model_.options().onlyCalls = true;
    ASSERT_FALSE(model_.Rebuild("three", ItemView::kLogical));
    EXPECT_EQ(model_.fileTabTitle(), "File View");

    // Goes back to the file view so that a count stands in the title again; otherwise the check
    // after Clear would pass without Clear doing anything.
    model_.options().onlyCalls = false;
    ASSERT_FALSE(model_.Rebuild("three", ItemView::kFile));
    model_.Clear();
    EXPECT_EQ(model_.word(), "");
    EXPECT_THAT(Lines(), IsEmpty());
    EXPECT_EQ(model_.selection(), std::nullopt);
    EXPECT_EQ(model_.fileTabTitle(), "File View");
    EXPECT_FALSE(model_.expandAllButton().enabled);
}

// The window shows the last pick of the default button: "Preview" comes before the
// focus moves to the list, "Next" after the step that follows.
TEST_F(ItemListTest, TheDefaultButtonIsToldInTheOrderItIsPicked) {
    Add("a.fake", "x\n");
    Strings told;
    // Takes the place of the fixture's focus hook, so that focus moves and button picks end up in
    // one list and their order can be compared.
    model_.SetFocusHook([&told] { told.push_back("focus"); });
    model_.SetDefaultButtonHook([&told](ItemListButton button) {
        told.push_back(button == ItemListButton::kPreview ? "Preview" : "Next");
    });
    ASSERT_FALSE(model_.Rebuild("x", ItemView::kFile));
    EXPECT_THAT(told, ElementsAre("Preview", "focus"));
    told.clear();
    // Expanding adds the step to the first occurrence, and this step makes the last pick.
    model_.options().autoExpand = true;
    ASSERT_FALSE(model_.Rebuild("x", ItemView::kFile));
    EXPECT_THAT(told, ElementsAre("Preview", "focus", "Next"));
}

TEST_F(ItemListTest, CallsViewOverTheDatabase) {
    const std::string header = Add("view.h", "class CView\n{\npublic:\n  void push();\n};\n");
    Add("use.cpp", "void f(CView* v)\n{\n  v->push();\n}\n");
    DatabaseCallLookup calls(files_.database());
    ItemListModel model(files_.database(), TestHandler, calls);
    model.options().onlyCalls = true;
    ASSERT_FALSE(model.BuildCallsView("push"));
    EXPECT_THAT(DescribeAll(model.lines()),
                ElementsAre("r CView", "c void f(CView* v)", "o v->push();"));
    EXPECT_EQ(model.lines()[0].data, header + "\t1");
    EXPECT_EQ(model.selection(), 2u);
    EXPECT_EQ(model.buildCounter(), 0);
}

}  // namespace
}  // namespace trovine
