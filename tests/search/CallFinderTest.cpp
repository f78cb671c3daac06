/*
 * Checks how the calls of a word are found, how the class of each call's receiver is worked out,
 * how call records are sorted and how a class definition is located. The search tests write small
 * sources through a CallFixture, whose word database tells the finder which files to open. Found
 * calls come back as an Anything list that the fixture turns into one string per record, so a
 * single comparison covers place, context, statement, receiver and type. Pending error reports and
 * the text cache live outside the fixture, so tests that depend on them first drain the reports or
 * take a baseline count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Utils/ErrorReport.h"
#include "Utils/Message.h"
#include "search/CallFinder.h"
#include "search/FileTextCache.h"
#include "tests/search/CallFixture.h"
#include "tests/support/Utf16.h"

namespace trovine {
namespace {

using testing::CallFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::SourceFile;

// Builds a new locator and finder for every search. Two calls on the same fixture therefore share
// only what is kept outside the finder, which the tests on repeated requests rely on. An exception
// from findCalls passes through and the records are lost, so tests that look at the state after an
// error build their own finder.
std::vector<std::string> FindCalls(CallFixture& fixture, const std::string& word) {
    DatabaseClassFileLocator locator(fixture.database());
    CallFinder finder(fixture.database(), locator);
    Anything records;
    finder.findCalls(records, word);
    return fixture.DescribeAll(records);
}

// One search: the files go into the fixture in the order given, which the database lists in
// reverse, so with several matching files the expected records start with the last one.
struct CallCase {
    // Becomes part of the test's name, so it must be unique within its table and hold only letters
    // and digits, as GoogleTest demands.
    const char* name;
    std::vector<SourceFile> files;
    std::string word;
    // Lines in the form CallFixture::Describe gives, compared in order and in number; an empty
    // list demands that nothing is found.
    std::vector<std::string> records;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

class CallFinderTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallFinderTest, FindsTheCallsWithTheirReceivers) {
    const CallCase& c = GetParam();
    CallFixture fixture(c.files);
    EXPECT_THAT(FindCalls(fixture, c.word), ElementsAreArray(c.records));
}

// Holds two calls on one line, so the statement text has to tell them apart: GetDocument has no
// written receiver, while UpdateAllViews is called on a local declared in the statement before it.
const char kOnDraw[] =
    "void CMyView::OnDraw(CDC* pDC) { CMyDoc* pDoc = GetDocument(); "
    "pDoc->UpdateAllViews(NULL); }";

const SourceFile kViewHeader{"view.h",
                             "class CMyView : public CView\n"
                             "{\n"
                             "public:\n"
                             "    CMyDoc* m_pDoc;\n"
                             "    void Update(int n);\n"
                             "    void Update(int n) const;\n"
                             "    void Redraw() { Update(1); }\n"
                             "};\n"
                             "class COther { CView* m_pDoc; };\n"};

const CallCase kCallCases[] = {
    {"LocalVariableDeclaredBefore",
     {{"view.cpp", kOnDraw}},
     "UpdateAllViews",
     {"view.cpp:1 [void CMyView::OnDraw(CDC* pDC)@1] pDoc->UpdateAllViews(NULL); => pDoc : "
      "'CMyDoc* ' : CMyDoc"}},
    {"ImplicitThisIsTheContextsClass",
     {{"view.cpp", kOnDraw}},
     "GetDocument",
     {"view.cpp:1 [void CMyView::OnDraw(CDC* pDC)@1] CMyDoc* pDoc = GetDocument(); => this : "
      "'CMyView*' : CMyView"}},
    {"ExplicitThis",
     {{"a.cpp", "void CMyView::Run()\n{\n    this->Update(2);\n}\n"}},
     "Update",
     {"a.cpp:3 [void CMyView::Run()@1] this->Update(2); => this : 'CMyView*' : CMyView"}},
    {"QualifiedCall",
     {{"a.cpp", "void CMyView::OnPaint()\n{\n    CWnd::OnPaint();\n}\n"}},
     "OnPaint",
     {"a.cpp:3 [void CMyView::OnPaint()@1] CWnd::OnPaint(); => class CWnd : 'CWnd' : CWnd"}},
    {"GlobalScope",
     {{"a.cpp", "void CMyView::Ask()\n{\n    ::MessageBox(NULL, s, t, 0);\n}\n"}},
     "MessageBox",
     {"a.cpp:3 [void CMyView::Ask()@1] ::MessageBox(NULL, s, t, 0); => global scope : "
      "'$$$NULL$$$' : "}},
    {"FirstOccurrenceOfANameDecides",
     {{"a.cpp", "void CA::Run()\n{\n    q->Update();\n    CView* q;\n    q->Update();\n}\n"}},
     "Update",
     {"a.cpp:3 [void CA::Run()@1] q->Update(); => q : '$$$NULL$$$' : ",
      "a.cpp:5 [void CA::Run()@1] q->Update(); => q : '$$$NULL$$$' : "}},
    {"EachFunctionHasItsOwnLocals",
     {{"a.cpp",
       "void A()\n{\n    { CView* v; }\n    v->Update();\n}\n"
       "void B(CDoc* v)\n{\n    v->Update();\n}\n"}},
     "Update",
     {"a.cpp:4 [void A()@1] v->Update(); => v : 'CView* ' : CView",
      "a.cpp:8 [void B(CDoc* v)@6] v->Update(); => v : 'CDoc* ' : CDoc"}},
    {"SeveralLocalsOfOneFunction",
     {{"a.cpp",
       "void CA::Run(CView* a, CDoc* b)\n{\n    a->Update();\n    b->Update();\n"
       "    a->Update();\n}\n"}},
     "Update",
     {"a.cpp:3 [void CA::Run(CView* a, CDoc* b)@1] a->Update(); => a : 'CView* ' : CView",
      "a.cpp:4 [void CA::Run(CView* a, CDoc* b)@1] b->Update(); => b : 'CDoc* ' : CDoc",
      "a.cpp:5 [void CA::Run(CView* a, CDoc* b)@1] a->Update(); => a : 'CView* ' : CView"}},
    {"ParameterAmongOthers",
     {{"a.cpp", "void CA::Run(int n, CView* pView)\n{\n    pView->Update(n);\n}\n"}},
     "Update",
     {"a.cpp:3 [void CA::Run(int n, CView* pView)@1] pView->Update(n); => pView : 'CView* ' : "
      "CView"}},
    {"PrototypesConstDeclarationsAndDefinitionsAreNoCalls",
     {{"foo.cpp",
       "class CFoo\n{\n    void Update(int n);\n    void Update(int n) const;\n};\n"
       "void CFoo::Update(int n) {\n}\n"
       "void CFoo::Update(int n) const\n{\n}\n"
       "void Run(CFoo* pFoo) { pFoo->Update(1); }\n"}},
     "Update",
     {"foo.cpp:11 [void Run(CFoo* pFoo)@11] pFoo->Update(1); => pFoo : 'CFoo* ' : CFoo"}},
    {"CallInsideAClassBodyHasNoReceiver",
     {kViewHeader},
     "Update",
     {"view.h:7 [class CMyView @1] Update(1); => $$$NULL$$$ : '$$$NULL$$$' : "}},
    {"MemberOfTheContextsClassInAnotherFile",
     {kViewHeader, {"view.cpp", "void CMyView::Run()\n{\n    m_pDoc->Save();\n}\n"}},
     "Save",
     {"view.cpp:3 [void CMyView::Run()@1] m_pDoc->Save(); => m_pDoc : 'CMyDoc* ' : CMyDoc"}},
    {"MemberChainThroughAClassInAnotherFile",
     {{"doc.h", "class CMyDoc : public CDocument\n{\npublic:\n    CView* GetView();\n};\n"},
      {"view.cpp", "void CMyView::Run(CMyDoc* pDoc)\n{\n    pDoc->GetView()->Update();\n}\n"}},
     "Update",
     {"view.cpp:3 [void CMyView::Run(CMyDoc* pDoc)@1] pDoc->GetView()->Update(); => "
      "pDoc->GetView() : 'CView* ' : CView"}},
    {"MemberChainWithAMemberTheClassLacks",
     {{"doc.h", "class CMyDoc\n{\n    CView* GetFrame();\n};\n"},
      {"view.cpp", "void CMyView::Run(CMyDoc* pDoc)\n{\n    pDoc->GetView()->Update();\n}\n"}},
     "Update",
     {"view.cpp:3 [void CMyView::Run(CMyDoc* pDoc)@1] pDoc->GetView()->Update(); => "
      "pDoc->GetView() : '$$$NULL$$$' : "}},
    {"MemberChainWithArgumentsAndObjects",
     {{"ab.h", "class CA { public: CB b(int n); };\nclass CB { public: CD d; };\n"},
      {"x.cpp", "void CX::Run()\n{\n    CA a;\n    a.b(c).d.f();\n}\n"}},
     "f",
     {"x.cpp:4 [void CX::Run()@1] a.b(c).d.f(); => a.b(c).d : 'CD ' : CD"}},
    {"MembersOfOtherClassesDoNotCount",
     {{"ab.h", "class CA { };\nclass CB { CView* m_p; };\n"},
      {"x.cpp", "void CA::Run()\n{\n    m_p->Update();\n}\n"}},
     "Update",
     {"x.cpp:3 [void CA::Run()@1] m_p->Update(); => m_p : '$$$NULL$$$' : "}},
    {"GlobalVariableInAnotherFile",
     {{"app.cpp", "CMyApp theApp;\n"}, {"main.cpp", "void Start()\n{\n    theApp.Run();\n}\n"}},
     "Run",
     {"main.cpp:3 [void Start()@1] theApp.Run(); => theApp : 'CMyApp ' : CMyApp"}},
    {"MacroTextDeclaresNothing",
     {{"pp.h", "#define FOR_EACH(r, data) APPLY(r, TUPLE data)\n#define items\n"},
      {"a.cpp", "void Fill()\n{\n    data.push_back(1);\n    items.push_back(2);\n}\n"}},
     "push_back",
     {"a.cpp:3 [void Fill()@1] data.push_back(1); => data : '$$$NULL$$$' : ",
      "a.cpp:4 [void Fill()@1] items.push_back(2); => items : '$$$NULL$$$' : "}},
    {"Cast",
     {{"a.cpp", "void CA::Run()\n{\n    ((CView*)pWnd)->Update();\n}\n"}},
     "Update",
     {"a.cpp:3 [void CA::Run()@1] ((CView*)pWnd)->Update(); => ((CView*)pWnd) : 'CView*' : "
      "CView"}},
    {"ParenthesisedExpression",
     {{"a.cpp", "void CA::Run()\n{\n    x = (a+b).Update();\n}\n"}},
     "Update",
     {"a.cpp:3 [void CA::Run()@1] x = (a+b).Update(); => (a+b) : '$$$NULL$$$' : "}},
    {"NewExpression",
     {{"a.cpp", "void Make()\n{\n    p = new CFoo(x);\n}\n"}},
     "CFoo",
     {"a.cpp:3 [void Make()@1] p = new CFoo(x); => this : '$$$NULL$$$' : "}},
    {"StatementOverSeveralLines",
     {{"a.cpp", "void CA::Run()\n{\n    pView->\n        Update(1, /* two */\n 2);\n}\n"}},
     "Update",
     {"a.cpp:4 [void CA::Run()@1] pView-> Update(1, 2); => pView : '$$$NULL$$$' : "}},
    {"NestedCallsAreEachFound",
     {{"a.cpp", "void CA::Run()\n{\n    f(g(f(1)));\n}\n"}},
     "f",
     {"a.cpp:3 [void CA::Run()@1] f(g(f(1))); => this : 'CA*' : CA",
      "a.cpp:3 [void CA::Run()@1] f(g(f(1))); => this : 'CA*' : CA"}},
    {"CallAfterElse",
     {{"a.cpp", "void CA::Run()\n{\n    if (a) Stop(); else Update();\n}\n"}},
     "Update",
     {"a.cpp:3 [void CA::Run()@1] else Update(); => this : 'CA*' : CA"}},
    {"CallInAMacroEndsWithItsLine",
     {{"a.cpp", "#define RUN(x) Update(x\nvoid CA::Run()\n{\n    Update(2);\n}\n"}},
     "Update",
     {"a.cpp:1 [#define@1] define RUN(x) Update(x  => this : '$$$NULL$$$' : ",
      "a.cpp:4 [void CA::Run()@2] Update(2); => this : 'CA*' : CA"}},
    {"FilesComeInTheDatabasesOrder",
     {{"one.cpp", "void A() { Update(); }\n"}, {"two.cpp", "void B() { Update(); }\n"}},
     "Update",
     {"two.cpp:1 [void B()@1] Update(); => this : '$$$NULL$$$' : ",
      "one.cpp:1 [void A()@1] Update(); => this : '$$$NULL$$$' : "}},
    {"TopLevelCallHasNoReceiver",
     {{"a.cpp", "int x = Compute(2);\n"}},
     "Compute",
     {"a.cpp:1 [] int x = Compute(2); => $$$NULL$$$ : '$$$NULL$$$' : "}},
    {"WordOnlyInComments", {{"a.cpp", "// Update(1);\nint x;\n"}}, "Update", {}},
    {"WordNotInTheDatabase", {{"a.cpp", "void f() { g(); }\n"}}, "Update", {}},
};

// The generator takes each test's suffix from the case, so a failure or a filter shows the case's
// name rather than its index.
INSTANTIATE_TEST_SUITE_P(Calls, CallFinderTest, ::testing::ValuesIn(kCallCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The broken file is added first and hence searched last, so the records of the two good files
// exist by the time the error is raised.
TEST(CallFinderErrorTest, TokenizerErrorEndsTheSearchAndKeepsTheRecords) {
    CallFixture fixture;
    const std::string bad =
        fixture.Add({"bad.cpp", "void B()\n{\n    Update();\n    s = \"open\n    Update();\n}\n"});
    fixture.Add({"good.cpp", "void A() { Update(); }\n"});
    fixture.Add({"later.cpp", "void C() { Update(); }\n"});
    // Listed newest first: later.cpp, good.cpp, bad.cpp.
    DatabaseClassFileLocator locator(fixture.database());
    // Built here rather than through FindCalls because both the finder and the records are
    // examined after the exception.
    CallFinder finder(fixture.database(), locator);
    Anything records;
    try {
        finder.findCalls(records, "Update");
        // Reached only when findCalls returns normally; FAIL then leaves the test, so the checks
        // below run only after an exception was caught.
        FAIL() << "no error";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.text(), "newline in constant at line 5");
    }
    // Add returned the full path, and the finder must report the file in that same form.
    EXPECT_EQ(finder.failedFile(), bad);
    EXPECT_THAT(
        fixture.DescribeAll(records),
        ElementsAre(HasSubstr("later.cpp:1"), HasSubstr("good.cpp:1"), HasSubstr("bad.cpp:3")));
}

// A file's walk ends after the last place the word can be: what follows is not read,
// so an error there fails nothing. A name joined by a line continuation still counts.
TEST(CallFinderErrorTest, TextAfterTheLastCallIsNotRead) {
    CallFixture fixture({{"a.cpp", "void A()\n{\n    Update();\n    s = \"open\n}\n"},
                         {"b.cpp", "void B() { Update(); Upd\\\nate(); }\n"}});
    EXPECT_THAT(FindCalls(fixture, "Update"),
                ElementsAre(HasSubstr("b.cpp:1"), HasSubstr("b.cpp:1"), HasSubstr("a.cpp:3")));
}

TEST(CallFinderErrorTest, ErrorInAClassFileNamesThatFile) {
    CallFixture fixture;
    const std::string header =
        fixture.Add({"doc.h", "class CMyDoc\n{\n    char c = 'x\n    CView* m_pView;\n};\n"});
    fixture.Add({"a.cpp", "void CA::Run(CMyDoc* pDoc)\n{\n    pDoc->m_pView->Update();\n}\n"});
    DatabaseClassFileLocator locator(fixture.database());
    CallFinder finder(fixture.database(), locator);
    Anything records;
    EXPECT_THROW(finder.findCalls(records, "Update"), MessageException);
    EXPECT_EQ(finder.failedFile(), header);
}

TEST(CallFinderReadsTest, FindsCallsInFilesSavedAsUtf16) {
    const std::string source =
        "void CA::Run(CMyDoc* pDoc)\r\n{\r\n    s = \"a\";\r\n    pDoc->Update();\r\n}\r\n";
    // Both byte orders must give exactly the record that plain text would give, with no trace of
    // the encoding in the statement or the type.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        CallFixture fixture({{"a.cpp", testing::AsciiAsUtf16(source, bigEndian)}});
        EXPECT_THAT(FindCalls(fixture, "Update"),
                    ElementsAre("a.cpp:4 [void CA::Run(CMyDoc* pDoc)@1] pDoc->Update(); => "
                                "pDoc : 'CMyDoc* ' : CMyDoc"));
    }
}

// The database still lists the deleted file for Update. The search must carry on without an
// exception and leave the failure as a pending report.
TEST(CallFinderErrorTest, UnreadableFileIsAnalysedAsEmpty) {
    CallFixture fixture;
    const std::string gone = fixture.Add({"gone.cpp", "void A() { Update(); }\n"});
    fixture.Add({"here.cpp", "void B() { Update(); }\n"});
    // Removed only after Add, which has to write the file and record its words first; otherwise
    // the search would have no reason to open it.
    std::filesystem::remove(gone);
    // Drops reports left from earlier work, so that what is taken after the search comes from the
    // search.
    TakePendingErrors();
    EXPECT_THAT(FindCalls(fixture, "Update"), ElementsAre(HasSubstr("here.cpp:1")));
    EXPECT_THAT(TakePendingErrors(), HasSubstr("Cannot open file '" + gone + "'"));
}

// A global's files are searched ahead by workers; what they find, raise and report
// counts only up to the file that declares it, in the order the files are listed
// (newest first): here the declaration comes eleventh, after an unreadable file and
// nine that only name it, and a file that does not lex comes after it.
TEST(CallFinderErrorTest, GlobalFilesCountOnlyUpToTheDeclaringOne) {
    // The two passes differ only in where the broken file stands relative to the declaration:
    // listed after it, its error must not surface; listed before it, the error must end the
    // search.
    for (const bool badBeforeDeclaration : {false, true}) {
        SCOPED_TRACE(badBeforeDeclaration);
        CallFixture fixture;
        // The macro line puts g_doc ahead of the open literal, so the word is recorded for this
        // file before its tokenizer error and the file is among those searched for the global.
        const SourceFile badFile{"bad.cpp", "#define N g_doc\nchar c = 'x\n"};
        std::string bad;
        // Added before decl.cpp means listed after it, so the lookup is already settled when this
        // file's turn comes.
        if (!badBeforeDeclaration) {
            bad = fixture.Add(badFile);
        }
        fixture.Add({"decl.cpp", "CDoc* g_doc;\n"});
        // Added after decl.cpp means listed before it, so its error counts.
        if (badBeforeDeclaration) {
            bad = fixture.Add(badFile);
        }
        // These name the global only inside macro text, which declares nothing, so none of them
        // may end the lookup. They put distance between the unreadable file and the declaration.
        for (int i = 0; i < 9; ++i) {
            fixture.Add({"m" + std::to_string(i) + ".cpp", "#define M g_doc\n"});
        }
        // Added after the other files that lack the call, so it is listed ahead of the declaration
        // and of the broken file in both passes, and its report is due in both.
        const std::string gone = fixture.Add({"gone.cpp", "#define G g_doc\n"});
        fixture.Add({"call.cpp", "void A() { g_doc->Update(); }\n"});
        std::filesystem::remove(gone);
        TakePendingErrors();
        DatabaseClassFileLocator locator(fixture.database());
        CallFinder finder(fixture.database(), locator);
        Anything records;
        // With the broken file first, the declaration behind it does not rescue the search, and
        // failedFile names the broken file rather than call.cpp.
        if (badBeforeDeclaration) {
            EXPECT_THROW(finder.findCalls(records, "Update"), MessageException);
            EXPECT_EQ(finder.failedFile(), bad);
        } else {
            finder.findCalls(records, "Update");
            // The type can come only from decl.cpp, so this also shows that the lookup got past
            // the unreadable file and the nine macro files.
            EXPECT_THAT(fixture.DescribeAll(records),
                        ElementsAre(HasSubstr("g_doc : 'CDoc* ' : CDoc")));
        }
        // Checked after either outcome: a search that ends with an exception still has to deliver
        // the report of the file listed before the error.
        const std::string reports = TakePendingErrors();
        EXPECT_THAT(reports, HasSubstr("Cannot open file '" + gone + "'"));
        // The first and the last match are at the same position, so the message occurs exactly
        // once; the check before it rules out that both searches found nothing.
        EXPECT_EQ(reports.find("Cannot open"), reports.rfind("Cannot open"));
    }
}

// A file whose bytes show that it cannot declare a global is not analysed for it: here
// a.cpp for gA, which it only uses (and so is bad.cpp, which does not lex), but a.cpp is
// analysed for gB, which it declares.
TEST(CallFinderReadsTest, FilesThatCannotDeclareAGlobalAreNotAnalysedForIt) {
    // For gA the listing runs through bad.cpp and a.cpp before it reaches b.cpp. If bad.cpp were
    // analysed on the way, its open literal would raise an exception, so a search that returns
    // normally is the proof that it was passed over.
    CallFixture fixture;
    fixture.Add({"b.cpp", "CBar gA;\nint z = gB;\n"});
    fixture.Add({"a.cpp", "CFoo gB;\nint y = gA;\n"});
    fixture.Add({"bad.cpp", "int w = gA;\nchar c = 'x\n"});
    // Both calls stand in one statement line, and their records come in source order, gA before
    // gB. Each global is declared in one file and merely used in the other, so a file passed over
    // for one name must not be dropped for the other.
    fixture.Add({"call.cpp", "void F() { gA.Run(); gB.Run(); }\n"});
    EXPECT_THAT(FindCalls(fixture, "Run"),
                ElementsAre(HasSubstr("gA : 'CBar ' : CBar"), HasSubstr("gB : 'CFoo ' : CFoo")));
}

// Hostile shapes: each search ends, without a crash, with the records given.
struct RobustnessCase {
    const char* name;
    std::string text;
    // Only the number of records is checked, since for such broken input the receivers are not the
    // point.
    std::size_t records;
};

void PrintTo(const RobustnessCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the long inputs below; Repeat("f(", 400) opens 400 nested calls. A count of zero or less
// gives an empty string.
std::string Repeat(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

class CallFinderRobustnessTest : public ::testing::TestWithParam<RobustnessCase> {};

// Any exception fails the case, because nothing here catches it: these shapes have to be searched
// to the end, not merely rejected.
TEST_P(CallFinderRobustnessTest, Ends) {
    CallFixture fixture({{"a.cpp", GetParam().text}});
    EXPECT_EQ(FindCalls(fixture, "f").size(), GetParam().records);
}

// Each f followed by a parenthesis counts, closed or not, so NeverClosed gives 400 like
// DeeplyNested, while NameAtTheEnd gives 0 because no parenthesis follows. In ManyMacroLines every
// unclosed call ends with its own #define line: 2000 of them plus the real call make 2001. Were
// they to run on, one line would swallow the next.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CallFinderRobustnessTest,
    ::testing::ValuesIn(std::vector<RobustnessCase>{
        {"DeeplyNested", "void A::g() { " + Repeat("f(", 400) + Repeat(")", 400) + "; }", 400},
        {"NeverClosed", "void A::g() { " + Repeat("f(", 400), 400},
        {"ClosedTooOften", Repeat(")", 500) + Repeat("}", 500) + " f(x); f(y);", 2},
        {"LongStatement", "void A::g() { x = " + Repeat("f(1) + ", 300) + "0; }", 300},
        {"ManyMacroLines", Repeat("#define M f(x\n", 2000) + "void A::g() { f(1); }", 2001},
        {"ReceiverOnlyASelection", "void A::g() { ->f(); .f(); ::f(); }", 3},
        {"UnbalancedCastReceiver", "void A::g() { ((CView*)p->f(); (()x).f(); }", 2},
        {"ClassAtTheEnd", "void A::g() { a.b.f(); }\nclass", 1},
        {"NameAtTheEnd", "void A::g() { f", 0},
        {"ContextStartingWithScope", "::A::g(CView* p) { p->f(); }", 1},
    }),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CallFinderReadsTest, EachFileIsReadOncePerRequestAndAgainOnlyWhenChanged) {
    CallFixture fixture({{"doc.h", "class CMyDoc\n{\n    CView* GetView();\n    CView* m_p;\n};\n"},
                         {"a.cpp",
                          "void CA::Run(CMyDoc* pDoc)\n{\n    pDoc->GetView()->Update();\n"
                          "    pDoc->m_p->Update();\n    pDoc->GetView()->Update();\n}\n"}});
    FileTextCache& cache = FileTextCache::Instance();
    // The cache is a singleton that other tests have used too, so only differences from this count
    // mean anything.
    const std::size_t before = cache.ReadCount();
    EXPECT_EQ(FindCalls(fixture, "Update").size(), 3u);
    // Two reads for two files, although three receivers need the class in doc.h.
    EXPECT_EQ(cache.ReadCount() - before, 2u);
    EXPECT_EQ(FindCalls(fixture, "Update").size(), 3u);
    // A second request with a new finder adds no read, so the texts are kept beyond a single
    // search.
    EXPECT_EQ(cache.ReadCount() - before, 2u);

    // Written straight to the folder without Add, so the database still holds the old words. That
    // is enough here, as the new text uses only names already recorded for the file.
    fixture.dir().Write("a.cpp",
                        "void CA::Run(CMyDoc* pDoc)\n{\n    pDoc->GetView()->Update();\n}\n");
    EXPECT_THAT(FindCalls(fixture, "Update"), ElementsAre(HasSubstr("'CView* ' : CView")));
    // One read more, for a.cpp alone; the unchanged doc.h is still served from the cache.
    EXPECT_EQ(cache.ReadCount() - before, 3u);
}

// A global's declaration, kept from one request to the next, is found anew once its
// file changed.
TEST(CallFinderReadsTest, AChangedGlobalDeclarationIsSeenByTheNextRequest) {
    CallFixture fixture(
        {{"decl.cpp", "CDoc* g_doc;\n"}, {"call.cpp", "void A() { g_doc->Update(); }\n"}});
    EXPECT_THAT(FindCalls(fixture, "Update"), ElementsAre(HasSubstr("'CDoc* ' : CDoc")));
    // Repeated so that the declaration has been both found and reused before the file changes.
    EXPECT_THAT(FindCalls(fixture, "Update"), ElementsAre(HasSubstr("'CDoc* ' : CDoc")));
    // The database is not told of the change and does not know CMainView. It still lists decl.cpp
    // for g_doc, and the new type has to come from the file itself.
    fixture.dir().Write("decl.cpp", "CMainView* g_doc;\n");
    EXPECT_THAT(FindCalls(fixture, "Update"), ElementsAre(HasSubstr("'CMainView* ' : CMainView")));
}

// Records ordered by receiver class, context, file and line (texts byte-wise, lines as
// numbers); equal ones keep their order ("id" tells them apart).
TEST(SortCallRecordsTest, OrdersByClassContextFileAndLine) {
    // Holds the four sort keys and an id that takes no part in the sorting but shows where each
    // row ended up.
    struct Row {
        const char* typeName;
        const char* context;
        const char* file;
        int line;
        const char* id;
    };
    const Row rows[] = {
        {"CView", "f()", "b.cpp", 10, "view-b-10"}, {"", "g()", "a.cpp", 3, "none-g"},
        {"CView", "f()", "b.cpp", 9, "view-b-9"},   {"CDoc", "z()", "a.cpp", 1, "doc-z"},
        {"CView", "f()", "a.cpp", 20, "view-a"},    {"CView", "f()", "b.cpp", 9, "view-b-9-again"},
        {"Cview", "a()", "a.cpp", 1, "lower-case"}, {"", "f()", "c.cpp", 1, "none-f"},
    };
    Anything records;
    for (const Row& row : rows) {
        Anything record;
        record["file"] = Anything(row.file);
        record["line"] = Anything(row.line);
        record["context"] = Anything(row.context);
        // The sort reads the class name, not the type text, so the record needs no "typeReceiver".
        record["typeNameReceiver"] = Anything(row.typeName);
        record["id"] = Anything(row.id);
        records.append(record);
    }
    SortCallRecords(records);
    std::vector<std::string> ids;
    for (int i = 0; i < records.size(); ++i) {
        ids.push_back(records.at(i).at("id").asString());
    }
    // Context is compared before file: none-f from c.cpp precedes none-g from a.cpp because "f()"
    // sorts before "g()".
    EXPECT_THAT(ids, ElementsAre("none-f", "none-g", "doc-z", "view-a", "view-b-9",
                                 "view-b-9-again", "view-b-10", "lower-case"));
}

// One lookup of a class by name; the files are listed in reverse here too, which decides between
// several definitions.
struct LocateCase {
    const char* name;
    std::vector<SourceFile> files;
    std::string className;
    std::string file;  // relative to the fixture's folder; "" when not found
    // Line of the class keyword, counted from 1; 0 goes with an empty file when there is no
    // definition.
    int line;
};

void PrintTo(const LocateCase& c, std::ostream* os) {
    *os << c.name;
}

class LocateClassDefinitionTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateClassDefinitionTest, GivesFileAndLineOfTheKeyword) {
    const LocateCase& c = GetParam();
    CallFixture fixture(c.files);
    DatabaseClassFileLocator locator(fixture.database());
    CallFinder finder(fixture.database(), locator);
    // Needed for the last check, which demands that no report at all is pending.
    TakePendingErrors();
    const ClassLocation location = finder.locateClassDefinition(c.className);
    EXPECT_EQ(location.path, c.file.empty() ? "" : fixture.dir() / c.file);
    EXPECT_EQ(location.line, c.line);
    EXPECT_THAT(TakePendingErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Classes, LocateClassDefinitionTest,
    ::testing::ValuesIn(std::vector<LocateCase>{
        {"AfterAForwardDeclaration",
         {{"doc.h",
           "// class CMyDoc {\nclass CMyDoc;\n\nclass CMyDoc : public CDocument\n{\n};\n"}},
         "CMyDoc",
         "doc.h",
         4},
        {"CommentBeforeTheBrace",
         {{"a.h", "class CA\n/* base */\n{\n};\n"}, {"b.h", "class CB {};\n"}},
         "CA",
         "a.h",
         1},
        // Listed newest first: the first file that defines the class, not one that
        // only declares it.
        {"FirstDefiningFileListed",
         {{"old.h", "class CMyDoc {};\n"},
          {"new.h", "\nclass CMyDoc : public CDocument\n{\n};\n"},
          {"fwd.h", "class CMyDoc;\n"}},
         "CMyDoc",
         "new.h",
         2},
        {"InAJavaFile", {{"A.java", "package p;\n\nclass A {\n}\n"}}, "A", "A.java", 3},
        {"OnlyDeclared", {{"doc.h", "class CMyDoc;\n"}}, "CMyDoc", "", 0},
        {"Unknown", {{"doc.h", "class CMyDoc {};\n"}}, "CView", "", 0},
    }),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace trovine
