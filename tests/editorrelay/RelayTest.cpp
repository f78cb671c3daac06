// The command line and the automation sequence over a scripted editor: every member
// call is journaled, and one chosen call or interface query fails.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "editorrelay/Relay.h"

namespace editorrelay {
namespace {

// The fakes hold a reference to one Script, so it has to outlive them. A test sets the switches
// before the run and reads the journal and the object count after it.
struct Script {
    // Compared with the bare member name, without arguments: "Open" fails the call journaled as
    // "Open(a.cpp)". The empty default equals no name, so nothing fails.
    std::string failAt;  // the member or interface that fails, e.g. "Open" or "IDocuments"
    bool attachable = true;
    bool startable = true;
    // Calls in the order they were made, failing ones included. Interface queries leave no entry.
    std::vector<std::string> journal;
    // Raised by the FakeObject constructor and lowered by its destructor, so 0 after a run means
    // that each object was destroyed.
    int liveObjects = 0;
};

// One class plays all four roles; kind decides which interface a query yields.
class FakeObject : public Application, public Documents, public TextDocument, public TextSelection {
public:
    enum class Kind { kApplication, kDocuments, kDocument, kSelection };

    FakeObject(Script& script, Kind kind) : script_(script), kind_(kind) { ++script_.liveObjects; }
    ~FakeObject() override { --script_.liveObjects; }

    // A query that succeeds returns this same object under another base type. The pointer owns
    // nothing and is valid only as long as the queried object lives.
    Application* AsApplication() override { return Offers(Kind::kApplication, "IApplication"); }
    Documents* AsDocuments() override { return Offers(Kind::kDocuments, "IDocuments"); }
    TextDocument* AsTextDocument() override { return Offers(Kind::kDocument, "ITextDocument"); }
    TextSelection* AsTextSelection() override { return Offers(Kind::kSelection, "ITextSelection"); }

    bool PutVisible(bool visible) override {
        // to_string takes the bool as an int, so the entry reads "put_Visible(1)", not
        // "put_Visible(true)".
        return Call("put_Visible", "(" + std::to_string(visible) + ")");
    }
    bool PutActive(bool active) override {
        return Call("put_Active", "(" + std::to_string(active) + ")");
    }
    std::unique_ptr<AutomationObject> GetDocuments() override {
        return Make("Documents", "", Kind::kDocuments);
    }
    std::unique_ptr<AutomationObject> Open(const std::string& fileName) override {
        return Make("Open", "(" + fileName + ")", Kind::kDocument);
    }
    std::unique_ptr<AutomationObject> GetSelection() override {
        return Make("get_Selection", "", Kind::kSelection);
    }
    bool GoToLine(long line) override { return Call("GoToLine", "(" + std::to_string(line) + ")"); }
    bool FindText(const std::string& text) override { return Call("FindText", "(" + text + ")"); }

private:
    // Null has two causes here: the object plays another role, or the script fails this interface.
    FakeObject* Offers(Kind kind, const std::string& interface) {
        return kind_ == kind && script_.failAt != interface ? this : nullptr;
    }
    // The entry is pushed before the result is decided, so a failing call still shows in the
    // journal.
    bool Call(const std::string& member, const std::string& arguments) {
        script_.journal.push_back(member + arguments);
        return script_.failAt != member;
    }
    // Only a call that succeeds creates the next object, which shares the Script and belongs to
    // the caller. A failing one gives null.
    std::unique_ptr<AutomationObject> Make(const std::string& member, const std::string& arguments,
                                           Kind kind) {
        return Call(member, arguments) ? std::make_unique<FakeObject>(script_, kind) : nullptr;
    }

    Script& script_;
    Kind kind_;
};

class FakeHost : public EditorHost {
public:
    explicit FakeHost(Script& script) : script_(script) {}
    std::unique_ptr<AutomationObject> Attach() override {
        return Reach("Attach", script_.attachable);
    }
    std::unique_ptr<AutomationObject> Start() override { return Reach("Start", script_.startable); }
    std::string FailureText() const override { return "Could not start the scripted editor."; }

private:
    // Both ways to an editor are journaled even when they fail, so a test can tell that Attach was
    // tried before Start.
    std::unique_ptr<AutomationObject> Reach(const char* how, bool works) {
        script_.journal.push_back(how);
        return works ? std::make_unique<FakeObject>(script_, FakeObject::Kind::kApplication)
                     : nullptr;
    }
    Script& script_;
};

struct Outcome {
    int exitCode;
    std::string err;
    std::string box;  // "caption|text" of the error box, if one was shown
};

Outcome RunScripted(Script& script, std::vector<std::string> args) {
    // The program path goes first, as in argv, so a test passes just the arguments after it. The
    // usage text repeats this path.
    args.insert(args.begin(), "Tools/EditorRelay");
    FakeHost host(script);
    std::ostringstream err;
    Outcome outcome;
    outcome.exitCode =
        RunRelay(args, host, err, [&](std::string_view caption, std::string_view text) {
            outcome.box = std::string(caption) + "|" + std::string(text);
        });
    outcome.err = err.str();
    return outcome;
}

// What a.cpp, 12 and Foo lead to when an editor attaches and nothing fails. The failure cases
// compare against a prefix of this list, so its order matters.
const std::vector<std::string> kFullSequence = {"Attach",       "put_Visible(1)", "put_Active(1)",
                                                "Documents",    "Open(a.cpp)",    "get_Selection",
                                                "GoToLine(12)", "FindText(Foo)"};

TEST(RelayTest, EachFailingStepReportsItsMessageAndEndsTheSequence) {
    struct Case {
        std::string failAt;
        std::string message;
        // A failed member counts, as it is journaled; a failed query does not. "Documents" and
        // "IDocuments" therefore both give 4: in the first the fourth call fails, in the second it
        // succeeds and the query on its result fails.
        std::size_t callsMade;  // how much of kFullSequence ran
    };
    const Case cases[] = {
        {"IApplication", "no IApplication interface\n", 1},
        {"put_Visible", "put_Visible failed\n", 2},
        {"put_Active", "put_Active failed\n", 3},
        {"Documents", "Documents not found\n", 4},
        {"IDocuments", "no IDocuments interface\n", 4},
        {"Open", "Open failed\n", 5},
        {"ITextDocument", "no ITextDocument interface\n", 5},
        {"get_Selection", "get_Selection failed\n", 6},
        {"ITextSelection", "no ITextSelection interface\n", 6},
        {"GoToLine", "GoToLine failed\n", 7},
        {"FindText", "FindText failed\n", 8},
        {"", "", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        Script script;
        script.failAt = c.failAt;
        const Outcome outcome = RunScripted(script, {"a.cpp", "12", "Foo"});
        // A failed step leaves the exit code at 0; only the error text tells of it.
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, c.message.empty() ? "" : "Error: " + c.message);
        EXPECT_EQ(outcome.box, "");
        // With callsMade 3 the expected journal is Attach, put_Visible(1), put_Active(1): a step
        // after the failing one would make it longer and fail the comparison.
        EXPECT_EQ(script.journal, std::vector<std::string>(kFullSequence.begin(),
                                                           kFullSequence.begin() + c.callsMade));
        // RunScripted has returned, so whatever the sequence obtained before it broke off must
        // have been destroyed by now.
        EXPECT_EQ(script.liveObjects, 0) << "every object obtained is released";
    }
}

TEST(RelayTest, CommandLineDecidesLineSearchAndActivation) {
    const std::vector<std::string> opened = {"Attach", "put_Visible(1)", "put_Active(1)",
                                             "Documents", "Open(a.cpp)"};
    // Builds on a copy, so opened stays the journal of a run that ends after opening. Index 2 is
    // the put_Active entry, the one that the activation argument changes.
    const auto then = [&](std::vector<std::string> more, const std::string& active = "1") {
        std::vector<std::string> journal = opened;
        journal[2] = "put_Active(" + active + ")";
        journal.insert(journal.end(), more.begin(), more.end());
        return journal;
    };
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> journal;
    };
    // A missing line means 1, while 0, a negative number or text without a number ends the run
    // after Open, even with a search text. Leading blanks and trailing characters are ignored ("
    // 12x" gives 12), and a number too large becomes LONG_MAX. An empty search text is still
    // searched for. Only a fourth argument of exactly "0" turns activation off; "00" and "no" do
    // not, and arguments after it change nothing.
    const Case cases[] = {
        {{"a.cpp"}, then({"get_Selection", "GoToLine(1)"})},
        {{"a.cpp", "0"}, opened},
        {{"a.cpp", "abc"}, opened},
        {{"a.cpp", "-4"}, opened},
        {{"a.cpp", " 12x"}, then({"get_Selection", "GoToLine(12)"})},
        {{"a.cpp", "99999999999999999999999"},
         then({"get_Selection", "GoToLine(" + std::to_string(LONG_MAX) + ")"})},
        {{"a.cpp", "3", "Foo"}, then({"get_Selection", "GoToLine(3)", "FindText(Foo)"})},
        {{"a.cpp", "3", ""}, then({"get_Selection", "GoToLine(3)", "FindText()"})},
        {{"a.cpp", "0", "Foo"}, opened},
        {{"a.cpp", "3", "Foo", "0"}, then({"get_Selection", "GoToLine(3)", "FindText(Foo)"}, "0")},
        {{"a.cpp", "3", "Foo", "00"}, then({"get_Selection", "GoToLine(3)", "FindText(Foo)"})},
        {{"a.cpp", "3", "Foo", "no"}, then({"get_Selection", "GoToLine(3)", "FindText(Foo)"})},
        {{"a.cpp", "3", "Foo", "0", "extra", "1"},
         then({"get_Selection", "GoToLine(3)", "FindText(Foo)"}, "0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Script script;
        const Outcome outcome = RunScripted(script, c.args);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(script.journal, c.journal);
    }
}

TEST(RelayTest, WithoutFileNameWritesUsageAndExitsWithOne) {
    Script script;
    // Only the program path is passed. The empty journal below shows that usage is reported before
    // any attempt to reach an editor.
    const Outcome outcome = RunScripted(script, {});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "usage: Tools/EditorRelay <filename> [<line> [<text-to-search>]]\n");
    EXPECT_TRUE(script.journal.empty());
}

TEST(RelayTest, StartsTheEditorWhenNoneAttachesAndShowsTheBoxWhenThatFailsToo) {
    struct Case {
        bool attachable;
        bool startable;
        std::vector<std::string> firstCalls;
        std::string box;
    };
    // Start is tried only after Attach has failed. When both fail, the box joins the caption and
    // the host's FailureText with "|", and no editor call follows.
    const Case cases[] = {
        {true, true, {"Attach", "put_Visible(1)"}, ""},
        {false, true, {"Attach", "Start", "put_Visible(1)"}, ""},
        {false,
         false,
         {"Attach", "Start"},
         "EditorRelay Error|Could not start the scripted editor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Script script;
        script.attachable = c.attachable;
        script.startable = c.startable;
        const Outcome outcome = RunScripted(script, {"a.cpp"});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "") << "the box is the only report";
        EXPECT_EQ(outcome.box, c.box);
        // Only the beginning of the journal matters here. The min keeps resize from padding a
        // shorter journal with empty strings.
        script.journal.resize(std::min(script.journal.size(), c.firstCalls.size()));
        EXPECT_EQ(script.journal, c.firstCalls);
    }
}

}  // namespace
}  // namespace editorrelay
