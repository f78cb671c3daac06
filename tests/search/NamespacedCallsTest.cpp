// The call finder in namespaced code: the modern analysis finds receivers and their
// classes there as in the same code without namespaces; the classic analysis keeps its
// records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/CallFinder.h"
#include "tests/search/CallFixture.h"

namespace trovine {
namespace {

using testing::CallFixture;
using ::testing::ElementsAreArray;
using testing::SourceFile;

// Runs one whole search: the files go into a fresh fixture's database, the finder collects the
// calls of word, and the fixture turns the records into lines of text that a test can compare. A
// new fixture each time keeps one case's classes and globals out of the next. The analysis goes to
// both the fixture and the finder, so that the database and the search agree on it.
std::vector<std::string> FindCalls(const std::vector<SourceFile>& files, const std::string& word,
                                   Analysis analysis) {
    // Declared in this order so that the finder is destroyed first, then the locator, and last the
    // fixture whose database both were given.
    CallFixture fixture(files, analysis);
    DatabaseClassFileLocator locator(fixture.database());
    CallFinder finder(fixture.database(), locator, analysis);
    Anything records;
    finder.findCalls(records, word);
    return fixture.DescribeAll(records);
}

struct ModernCase {
    // Becomes part of the test's name through the lambda at the end of the instantiation, so it
    // may hold only letters and digits and must differ from the other cases' names.
    const char* name;
    std::vector<SourceFile> files;
    std::string word;
    std::vector<std::string> records;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModernCase. Without it a failure would print the case as raw bytes.
void PrintTo(const ModernCase& c, std::ostream* os) {
    *os << c.name;
}

class ModernCallsTest : public ::testing::TestWithParam<ModernCase> {};

TEST_P(ModernCallsTest, FindsQualifiedTypesAndTheirClasses) {
    const ModernCase& c = GetParam();
    // ElementsAreArray compares order and count too, so a surplus record fails a case just as a
    // missing one does.
    EXPECT_THAT(FindCalls(c.files, c.word, Analysis::Modern), ElementsAreArray(c.records));
}

const SourceFile kDocHeader{"doc.h",
                            "namespace ns {\n"
                            "class Doc\n"
                            "{\n"
                            "public:\n"
                            "    ui::View* GetView();\n"
                            "};\n"
                            "}\n"};

// The type keeps its qualifiers, the class drops them: 'ns::Foo ' gives Foo. A container or smart
// pointer gives the class it holds, through nested templates too, but std::vector<int> holds no
// class and gives vector. An auto takes its type from a construction, new or make_unique; 1 + f()
// tells nothing, so it stays auto. A call without a receiver inside a member function gets this,
// whose class comes from the qualified name or from the enclosing class body. In the class body
// outside a function, as in int n = Update(), there is no receiver.
INSTANTIATE_TEST_SUITE_P(
    Calls, ModernCallsTest,
    ::testing::ValuesIn(std::vector<ModernCase>{
        {"QualifiedLocal",
         {{"a.cpp", "void Run()\n{\n    ns::Foo x;\n    x.Update();\n}\n"}},
         "Update",
         {"a.cpp:4 [void Run()@1] x.Update(); => x : 'ns::Foo ' : Foo"}},
        {"ContainerOfAQualifiedClass",
         {{"a.cpp", "void Run()\n{\n    std::vector<ns::Foo> v;\n    v.Update();\n}\n"}},
         "Update",
         {"a.cpp:4 [void Run()@1] v.Update(); => v : 'std::vector<ns::Foo> ' : Foo"}},
        {"NestedTemplatesClosedByOneSign",
         {{"a.cpp",
           "void Run()\n{\n    std::unique_ptr<std::vector<ns::Foo>> p;\n    p->Update();\n}\n"}},
         "Update",
         {"a.cpp:4 [void Run()@1] p->Update(); => p : "
          "'std::unique_ptr<std::vector<ns::Foo>> ' : Foo"}},
        {"TemplateOfAFundamentalType",
         {{"a.cpp", "void Run()\n{\n    std::vector<int> v;\n    v.clear();\n}\n"}},
         "clear",
         {"a.cpp:4 [void Run()@1] v.clear(); => v : 'std::vector<int> ' : vector"}},
        {"ConstReferenceParameter",
         {{"a.cpp", "void Run(int n, const ns::Foo& r)\n{\n    r.Update(n);\n}\n"}},
         "Update",
         {"a.cpp:3 [void Run(int n, const ns::Foo& r)@1] r.Update(n); => r : "
          "'const ns::Foo& ' : Foo"}},
        {"AutoFromAConstruction",
         {{"a.cpp",
           "void Run()\n{\n    auto x = ns::Foo(1);\n    auto y = ns::Bar{2};\n"
           "    x.Update();\n    y.Update();\n}\n"}},
         "Update",
         {"a.cpp:5 [void Run()@1] x.Update(); => x : 'ns::Foo' : Foo",
          "a.cpp:6 [void Run()@1] y.Update(); => y : 'ns::Bar' : Bar"}},
        {"AutoFromMakeUniqueAndNew",
         {{"a.cpp",
           "void Run()\n{\n    auto p = std::make_unique<ns::Foo>(1, 2);\n"
           "    auto q = new ns::Bar(3);\n    p->Update();\n    q->Update();\n}\n"}},
         "Update",
         {"a.cpp:5 [void Run()@1] p->Update(); => p : 'ns::Foo' : Foo",
          "a.cpp:6 [void Run()@1] q->Update(); => q : 'ns::Bar*' : Bar"}},
        {"AutoFromAFunctionCallStaysAuto",
         {{"a.cpp", "void Run()\n{\n    auto x = 1 + f();\n    x.Update();\n}\n"}},
         "Update",
         {"a.cpp:4 [void Run()@1] x.Update(); => x : 'auto ' : auto"}},
        {"ThisOfAQualifiedMemberFunction",
         {{"a.cpp", "void ns::App::Run()\n{\n    Update();\n}\n"}},
         "Update",
         {"a.cpp:3 [void ns::App::Run()@1] Update(); => this : 'ns::App*' : App"}},
        {"ThisOfATemplatesMemberFunction",
         {{"a.cpp", "template <class T>\nvoid Box<T>::Run()\n{\n    Update();\n}\n"}},
         "Update",
         {"a.cpp:4 [template <class T> void Box<T>::Run()@1] Update(); => this : 'Box*' : Box"}},
        {"MemberOfAClassInANamespace",
         {kDocHeader, {"a.cpp", "void App::Run(ns::Doc* d)\n{\n    d->GetView()->Update();\n}\n"}},
         "Update",
         {"a.cpp:3 [void App::Run(ns::Doc* d)@1] d->GetView()->Update(); => d->GetView() : "
          "'ui::View* ' : View"}},
        {"ParameterOfAFunctionInANamespace",
         {{"a.cpp",
           "namespace ns {\nvoid Run(Doc* d)\n{\n    d->Update();\n}\n"
           "void Other()\n{\n    d->Update();\n}\n}\n"}},
         "Update",
         {"a.cpp:4 [void Run(Doc* d)@2] d->Update(); => d : 'Doc* ' : Doc",
          "a.cpp:8 [void Other()@6] d->Update(); => d : '$$$NULL$$$' : "}},
        {"MemberFunctionsInAClassBody",
         {{"app.h",
           "class App : public Base\n{\npublic:\n    void Redraw() { m_view->Update(); }\n"
           "private:\n    View* m_view;\n    int n = Update();\n"
           "    struct Part { void Draw() const { Update(); } };\n};\n"}},
         "Update",
         {"app.h:4 [void Redraw()@4] m_view->Update(); => m_view : 'View* ' : View",
          "app.h:7 [class App @1] int n = Update(); => $$$NULL$$$ : '$$$NULL$$$' : ",
          "app.h:8 [void Draw()@8] Update(); => this : 'Part*' : Part"}},
        {"JavaMethods",
         {{"A.java",
           "package p;\n\npublic class A extends B {\n    public void run(View v) {\n"
           "        v.update();\n        update();\n    }\n}\n"}},
         "update",
         {"A.java:5 [public void run(View v)@4] v.update(); => v : 'View ' : View",
          "A.java:6 [public void run(View v)@4] update(); => this : 'A*' : A"}},
        {"GlobalsInANamespace",
         {{"app.cpp", "namespace ns {\nApp theApp;\nstd::vector<ns::Doc> g_docs;\n}\n"},
          {"main.cpp", "void Start()\n{\n    ns::theApp.Run();\n    g_docs.Run();\n}\n"}},
         "Run",
         {"main.cpp:3 [void Start()@1] ns::theApp.Run(); => theApp : 'App ' : App",
          "main.cpp:4 [void Start()@1] g_docs.Run(); => g_docs : 'std::vector<ns::Doc> ' : Doc"}},
    }),
    [](const auto& p) { return std::string(p.param.name); });

// The same code without namespaces, and wrapped in namespaces and linkage blocks of
// each kind (on its first line, so that the lines stay the same).
const char kDocCode[] =
    "class Doc\n"
    "{\n"
    "public:\n"
    "    View* GetView();\n"
    "};\n"
    "class App\n"
    "{\n"
    "    View* m_view;\n"
    "    void Redraw() { Update(); }\n"
    "};\n";

const char kAppCode[] =
    "void App::Run(Doc* d)\n"
    "{\n"
    "    d->GetView()->Update();\n"
    "    Update();\n"
    "    m_view->Update();\n"
    "    View v;\n"
    "    v.Update();\n"
    "}\n"
    "void Helper()\n"
    "{\n"
    "    d->Update();\n"
    "}\n";

// The opening goes before the first line and must hold no line break, and the closing follows the
// last line, so line numbers are the same for each wrapping. Both files get the same wrapping,
// because the calls in app.cpp need the classes in doc.h.
std::vector<SourceFile> Wrapped(const std::string& opening, const std::string& closing) {
    return {{"doc.h", opening + kDocCode + closing}, {"app.cpp", opening + kAppCode + closing}};
}

// The records of the calls in kAppCode, and then the one in App's body.
std::vector<std::string> Records(const std::string& inClassBody) {
    // Only the call in the class body differs between the two analyses in plain code, so the
    // caller passes that record in. It comes last: the records of app.cpp precede those of doc.h,
    // although Wrapped lists doc.h first.
    return {
        "app.cpp:3 [void App::Run(Doc* d)@1] d->GetView()->Update(); => d->GetView() : "
        "'View* ' : View",
        "app.cpp:4 [void App::Run(Doc* d)@1] Update(); => this : 'App*' : App",
        "app.cpp:5 [void App::Run(Doc* d)@1] m_view->Update(); => m_view : 'View* ' : View",
        "app.cpp:7 [void App::Run(Doc* d)@1] v.Update(); => v : 'View ' : View",
        "app.cpp:11 [void Helper()@9] d->Update(); => d : '$$$NULL$$$' : ",
        inClassBody,
    };
}

TEST(NamespacedCallsTest, GiveTheRecordsOfTheSameCodeWithoutNamespaces) {
    // For plain code the classic analysis agrees on the five calls in app.cpp. In doc.h it takes
    // class App as the context of the call in Redraw and finds no receiver.
    EXPECT_THAT(FindCalls(Wrapped("", ""), "Update", Analysis::Classic),
                ElementsAreArray(
                    Records("doc.h:9 [class App @6] Update(); => $$$NULL$$$ : '$$$NULL$$$' : ")));
    // Each closing must hold as many braces as its opening: namespace a::b opens one and namespace
    // c another, so that pair closes two. The empty pair checks the modern analysis on the plain
    // code itself.
    const std::vector<std::pair<std::string, std::string>> blocks = {
        {"", ""},
        {"namespace ns { ", "}\n"},
        {"namespace a::b { namespace c { ", "} }\n"},
        {"inline namespace v1 { ", "}\n"},
        {"namespace { ", "}\n"},
        {"extern \"C\" { ", "}\n"},
        {"extern \"C++\" { namespace ns {", "}}\n"},
    };
    // A member function defined in its class's body is a context, with the class's this.
    const std::vector<std::string> records =
        Records("doc.h:9 [void Redraw()@9] Update(); => this : 'App*' : App");
    for (const auto& [opening, closing] : blocks) {
        // The opening tells the wrappings apart when one fails, since all share the same expected
        // records.
        SCOPED_TRACE(opening);
        EXPECT_THAT(FindCalls(Wrapped(opening, closing), "Update", Analysis::Modern),
                    ElementsAreArray(records));
    }
}

// The classic analysis sees a namespace as the context of all it holds, as it always
// did: its locals are the first occurrences in the namespace, and no class is its own.
TEST(NamespacedCallsTest, ClassicAnalysisKeepsItsRecords) {
    EXPECT_THAT(
        FindCalls(Wrapped("namespace ns { ", "}\n"), "Update", Analysis::Classic),
        ElementsAreArray(std::vector<std::string>{
            "app.cpp:3 [namespace ns @1] d->GetView()->Update(); => d->GetView() : 'View* ' : "
            "View",
            "app.cpp:4 [namespace ns @1] Update(); => this : '$$$NULL$$$' : ",
            "app.cpp:5 [namespace ns @1] m_view->Update(); => m_view : '$$$NULL$$$' : ",
            "app.cpp:7 [namespace ns @1] v.Update(); => v : 'View ' : View",
            "app.cpp:11 [namespace ns @1] d->Update(); => d : 'Doc* ' : Doc",
            "doc.h:9 [namespace ns @1] Update(); => this : '$$$NULL$$$' : ",
        }));
}

TEST(NamespacedCallsTest, ClassesAreLocatedInNamespacesByTheirQualifiedNames) {
    // The database is built anew for each analysis, so neither run can profit from what the other
    // stored.
    for (const Analysis analysis : {Analysis::Classic, Analysis::Modern}) {
        CallFixture fixture({kDocHeader}, analysis);
        DatabaseClassFileLocator locator(fixture.database());
        CallFinder finder(fixture.database(), locator, analysis);
        // The bare name finds the class inside the namespace with both analyses.
        EXPECT_EQ(finder.locateClassDefinition("Doc").line, 2);
        EXPECT_EQ(finder.locateClassDefinition("ns::Doc").line,
                  analysis == Analysis::Modern ? 2 : 0);
    }
}

// Joins count copies of part; a count of 0 gives an empty text.
std::string Repeat(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

// Hostile shapes in the modern analysis: each search ends, without a crash, with the
// records given.
TEST(NamespacedCallsTest, HostileShapesEnd) {
    // Each text comes with the number of calls of f it must give. They cover braces never closed,
    // 300 closing braces too many, templates 400 deep, a make_unique whose angle brackets don't
    // match, new without a class name, names of 200 qualifiers, and a text that ends in the middle
    // of a namespace's head. In the last one, struct tm* f(int n) is a function with a struct
    // result: its own name is no call, so only f(1) counts.
    const std::vector<std::pair<std::string, std::size_t>> shapes = {
        {Repeat("namespace a { ", 500) + "void A::g() { f(1); }", 1},
        {Repeat("namespace a { void A::g() { f(1); } ", 300), 300},
        {Repeat("extern \"C\" { ", 300) + Repeat("}", 600) + " f(x);", 1},
        {"void A::g() { " + Repeat("std::vector<", 400) + "Foo" + Repeat(">", 400) + " v; v.f(); }",
         1},
        {"void A::g() { auto p = std::make_unique<" + Repeat("<", 400) + ">(); p->f(); }", 1},
        {"void A::g() { auto p = new ::; auto q = std::make_unique<>(); p->f(); q->f(); }", 2},
        {Repeat("void A" + Repeat("::A", 200) + "::g() { f(); }", 10), 10},
        {"namespace { namespace ", 0},
        {Repeat("class A { ", 500) + "void g() { f(1); }", 1},
        {"class A { " + Repeat("public: ", 1000) + "void g() { f(1); f(2); } };", 2},
        {"class A : B { public: void g() { f(1); } ", 1},
        {"struct tm* f(int n) { f(1); }", 1},
    };
    for (const auto& [text, records] : shapes) {
        // Some texts run to thousands of characters, 500 times 14 in the first, so the trace shows
        // just the start; substr accepts texts shorter than 60.
        SCOPED_TRACE(text.substr(0, 60));
        // Only the number of records is compared, as what matters here is that the search ends and
        // neither loses nor invents a call.
        EXPECT_EQ(FindCalls({{"a.cpp", text}}, "f", Analysis::Modern).size(), records);
    }
}

}  // namespace
}  // namespace trovine
