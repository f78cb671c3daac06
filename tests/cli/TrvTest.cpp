// trv end to end: the real program in a fresh folder per test, with its profile
// (XDG_CONFIG_HOME), log (XDG_STATE_HOME), temporary folder (TMPDIR) and current
// directory inside it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Utils/TextUtil.h"
#include "index/WordIndex.h"
#include "tests/support/TempDir.h"
#include "tests/support/Utf16.h"

// Runs the real trv program as a child process and compares its exit status, output, messages and
// files with expected text. Sandbox owns the folders of one test and its Trv method turns a run
// into a RunResult; RunSteps drives a table of Step entries through it, expanding placeholders
// such as "<src>" after the run. The steps of a table share one sandbox, so a command works on the
// database its predecessors left and their order matters. Fixture functions write the source
// trees, and SetTime pins file times, because scans decide by them which files to read again.
extern char** environ;

namespace trovine {
namespace {

using ::testing::HasSubstr;
using testing::TempDir;
namespace fs = std::filesystem;

// The status also stays -1 when fork or waitpid fails, as Trv fills it in just for a child that
// exited. A value of 127 comes from Exec, when the child could not set itself up or start the
// program.
struct RunResult {
    int status = -1;  // -1 when a signal ended the program
    // Stays empty when the caller gave an output path of its own, since that file is not read
    // back.
    std::string out;
    std::string err;
};

// A folder holding the profile ("config/"), the state folder with the log ("state/"),
// the temporary folder ("tmp/"), the current directory ("work/") and the source tree
// ("src/") of one test.
class Sandbox {
public:
    // The folders have to exist before the first run, because Exec changes into "work" and a
    // failure there ends the child with 127. Without an error_code argument, create_directories
    // throws on failure.
    Sandbox() {
        for (const char* folder : {"config", "state", "tmp", "work", "src"}) {
            fs::create_directories(dir_ / folder);
        }
    }

    // Runs trv with args and waits for it; no shell is involved. Standard output goes to
    // a file of the sandbox, or to outPath when given. meanwhile, when given, is called
    // with the program's process id while it runs.
    RunResult Trv(const std::vector<std::string>& args, const std::string& outPath = "",
                  const std::function<void(pid_t)>& meanwhile = {}) const {
        // The test's own environment is passed on except for the three variables replaced below.
        // If the inherited entries stayed, the names would occur twice and trv might see the
        // user's real profile, log or temporary folder.
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view text(*variable);
            // The "=" belongs to the prefix, so a longer name that merely begins the same way,
            // such as TMPDIR_OLD, is passed on.
            if (!text.starts_with("XDG_CONFIG_HOME=") && !text.starts_with("XDG_STATE_HOME=") &&
                !text.starts_with("TMPDIR=")) {
                environment.emplace_back(text);
            }
        }
        // The / binds tighter than the +, so the path is joined first and the variable's name is
        // then put in front of it.
        environment.push_back("XDG_CONFIG_HOME=" + dir_ / "config");
        environment.push_back("XDG_STATE_HOME=" + dir_ / "state");
        environment.push_back("TMPDIR=" + dir_ / "tmp");
        // The first argument is also the path Exec hands to execve, which does not search PATH. A
        // relative TRV_PATH would be resolved from "work", since the child changes directory
        // first.
        std::vector<std::string> arguments = {TRV_PATH};
        arguments.insert(arguments.end(), args.begin(), args.end());

        // Both streams go to files rather than pipes, so a child with much output cannot block on
        // a full pipe while the parent sits in waitpid.
        const std::string errPath = dir_ / "stderr";
        const pid_t child = ::fork();
        if (child == 0) {
            // Exec does not return, which keeps the child from running on into the parent's code
            // and the rest of the test.
            Exec(arguments, environment, outPath.empty() ? dir_ / "stdout" : outPath, errPath);
        }
        // This runs before waitpid, so the child is not yet reaped and its process id cannot have
        // been given to another process, even if trv has already ended. A signal sent from
        // meanwhile therefore cannot hit a stranger.
        if (child > 0 && meanwhile) {
            meanwhile(child);
        }
        RunResult run;
        int status = 0;
        // WIFEXITED is false for a child ended by a signal, so the status keeps its -1. A program
        // that catches the signal and exits by itself gives its own exit code instead.
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        }
        // Read after the wait, when the child has written everything. Exec truncates the files at
        // the start of a run, so nothing of an earlier run shows up here.
        run.out = outPath.empty() ? dir_.Read("stdout") : "";
        run.err = dir_.Read("stderr");
        return run;
    }

    // The path is relative to the sandbox, not to the "work" folder trv runs in. The result is the
    // file's path, which tests pass straight on to SetTime.
    std::string Write(const std::string& relative, const std::string& bytes) const {
        return dir_.Write(relative, bytes);
    }
    std::string Read(const std::string& relative) const { return dir_.Read(relative); }
    std::string Path(const std::string& relative) const { return dir_ / relative; }
    // The log without the times in front of its lines.
    std::string Log() const {
        // With multiline, ^ matches at the start of every line; without it just the first line
        // would lose its time. "1700000000: Error: x" becomes "Error: x". The log grows over the
        // runs of a sandbox, so the result covers all commands so far.
        return std::regex_replace(dir_.Read("state/Trovine/Log.txt"),
                                  std::regex("^[0-9]+: ", std::regex::multiline), "");
    }

    // text with every "<src>" replaced by the source tree's path, "<log>" by the log's,
    // and "<Symbols.Idx>",
    // "<Symbols.txt>" and "<Settings.txt>" by the sizes of the default database's files
    // (they hold the paths, whose length depends on where the sandbox is).
    std::string Expand(const std::string& text) const {
        // Text without placeholders comes back unchanged, so callers can pass any expected output
        // through here.
        std::string expanded = ReplaceAll(ReplaceAll(text, "<src>", dir_ / "src"), "<log>",
                                          dir_ / "state/Trovine/Log.txt");
        for (const char* name : {"Symbols.Idx", "Symbols.txt", "Settings.txt"}) {
            std::error_code error;
            // The size is taken at the time of the call, so Expand has to run after the command
            // whose output it is compared with. The error_code overload does not throw: for an
            // absent file the placeholder becomes "?", and the comparison shows that instead of an
            // exception. Databases chosen with --db lie elsewhere and cannot use these
            // placeholders.
            const auto size = fs::file_size(dir_ / ("tmp/SymDB/" + std::string(name)), error);
            expanded = ReplaceAll(expanded, "<" + std::string(name) + ">",
                                  error ? "?" : std::to_string(size));
        }
        return expanded;
    }

private:
    // Runs in the forked child and ends either in execve or in _exit. Unlike exit, _exit runs no
    // exit handlers and flushes no stdio buffers, which are copies of the test program's and would
    // otherwise be written a second time.
    [[noreturn]] void Exec(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, const std::string& outPath,
                           const std::string& errPath) const {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            // execve takes pointers to non-const characters but does not change the strings. The
            // pointers stay valid because the caller's vectors outlive the call.
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        // execve finds the end of the arguments, and of the environment below, by a null pointer.
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : environment) {
            envp.push_back(const_cast<char*>(variable.c_str()));
        }
        envp.push_back(nullptr);
        // Opened before the chdir below, so a relative path would still be taken from the test's
        // own directory. O_TRUNC drops the output of the previous run in the same sandbox.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // With /dev/null as standard input, a read gets end of file at once instead of waiting for
        // a terminal.
        const int in = ::open("/dev/null", O_RDONLY);
        // The chain stops at the first failure and ends the child with 127, which differs from the
        // 0, 1, 2 and 128 plus signal that the tests expect of trv, so a broken setup is not taken
        // for a result.
        if (out < 0 || err < 0 || in < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::dup2(in, 0) < 0 || ::chdir((dir_ / "work").c_str()) != 0) {
            ::_exit(127);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    TempDir dir_;
};

// A small C++ tree: a header, a source file, a file in a subfolder, a file the default
// wildcards do not select, and a file the C++ handler fails on at its line 1.
void WriteFixture(const Sandbox& box) {
    // The line numbers in the expected outputs are counted in these texts, so adding or removing a
    // line here means changing them too.
    box.Write("src/shapes.h",
              "// Shapes: value_type lives here\n"
              "struct Shape {\n"
              "    int value_type;\n"
              "};\n"
              "int make_shape(int value_type);\n");
    box.Write("src/main.cpp",
              "#include \"shapes.h\"\n"
              "int make_shape(int value_type) {\n"
              "    return value_type; // value_type again\n"
              "}\n"
              "const char* name = \"value_type\";\n");
    // It contains value_type as well, but *.txt is not among the default wildcards: the tree has
    // five files and the scan counts four.
    box.Write("src/notes.txt", "value_type in notes\n");
    box.Write("src/lib/util.cpp", "int make_pair() { return 0; }\n");
    box.Write("src/broken.c", "char* s = \"unterminated\nint after;\n");
}

// Sets access and modification time to whole seconds since the epoch. The ASSERT leaves this
// helper alone, not the calling test, which goes on with the failure recorded.
void SetTime(const std::string& path, long seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
}

// The seconds of a scan's summary as "<time>".
std::string WithoutTime(const std::string& err) {
    // ", 0.12 s" becomes ", <time> s". The pattern wants exactly two decimals, so a summary in
    // another format is left as it is and fails the comparison.
    return std::regex_replace(err, std::regex(", [0-9]+\\.[0-9]{2} s"), ", <time> s");
}

// An err that is not given leaves standard error unchecked, while an empty string demands that
// nothing was written there.
struct Step {
    std::vector<std::string> args;
    int status;
    std::string out;  // "<src>" stands for the source tree
    // Checked when given; "<time>" stands for the seconds of a summary.
    std::optional<std::string> err = std::nullopt;
};

// Uses EXPECT throughout, so a failing step does not stop the later ones; a wrong result early in
// a table can then bring failures in the steps that build on it.
void RunSteps(const Sandbox& box, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        // Built for the trace of a failure only: arguments are joined with blanks and not quoted,
        // while the run gets them as separate strings.
        std::string command = "trv";
        for (const std::string& arg : step.args) {
            command += " " + arg;
        }
        SCOPED_TRACE(command);
        const RunResult run = box.Trv(step.args);
        EXPECT_EQ(run.status, step.status) << run.err;
        // Expanded after the run, because the size placeholders stand for the files this command
        // has just left behind.
        EXPECT_EQ(run.out, box.Expand(step.out));
        if (step.err) {
            EXPECT_EQ(WithoutTime(run.err), box.Expand(*step.err));
        }
    }
}

// No --db is given, so the steps use the default database below "tmp", the one whose sizes Expand
// knows. The classic analysis is asked for because with it broken.c counts as failed, where the
// modern one would index it as text.
TEST(Trv, EachCommandOnAFixtureTree) {
    Sandbox box;
    WriteFixture(box);
    // Status 1 means that a lookup found nothing, as opposed to 2 for an error. A plain argument
    // of words is a starting point, not a prefix: "m" with a limit of 4 runs on to name and
    // return, while "make_*" stops at its matches. Lookups distinguish case, so VALUE_TYPE finds
    // nothing.
    RunSteps(
        box,
        {
            {{"index", "--analysis", "classic", "../src"},
             0,
             "",
             "Scanned 4 files: 19 words, 25 items, <time> s (1 failed, see <log>)\n"},
            {{"config"},
             0,
             "<src>\n*.c;*.cpp;*.cxx;*.tli;*.h;*.hpp;*.tlh;*.inl;*.rc;*.inc\nclassic\n"},
            {{"words", "--limit", "4", "m"}, 0, "make_pair\nmake_shape\nname\nreturn\n"},
            {{"words", "make_*"}, 0, "make_pair\nmake_shape\n"},
            {{"words", "--comments", "--limit", "0"},
             0,
             "again\nhere\nlives\nShapes\nvalue_type\n"},
            {{"words", "--strings", "--level0", "v"}, 0, "value_type\n"},
            {{"words", "zz"}, 1, ""},
            {{"files", "value_type"}, 0, "<src>/shapes.h\n<src>/main.cpp\n"},
            {{"files", "make_pair"}, 0, "<src>/lib/util.cpp\n"},
            {{"files", "--comments", "Shapes"}, 0, "<src>/shapes.h\n"},
            {{"files", "--code", "Shapes"}, 1, ""},
            {{"files", "VALUE_TYPE"}, 1, ""},
            {{"items", "value_type"},
             0,
             "<src>/shapes.h:1: // Shapes: value_type lives here\n"
             "<src>/shapes.h:5: int make_shape(int value_type);\n"
             "<src>/shapes.h:3: int value_type;\n"
             "<src>/main.cpp:5: const char* name = \"value_type\";\n"
             "<src>/main.cpp:2: int make_shape(int value_type) {\n"
             "<src>/main.cpp:3: return value_type; // value_type again\n"
             "<src>/main.cpp:3: return value_type; // value_type again\n"},
            {{"items", "--level0", "value_type"},
             0,
             "<src>/shapes.h:1: // Shapes: value_type lives here\n"
             "<src>/main.cpp:5: const char* name = \"value_type\";\n"},
            {{"items", "--json", "--code", "value_type"},
             0,
             R"json({"pattern":"value_type","file":"<src>/shapes.h","context":"int make_shape","contextLine":5,"text":"int make_shape(int value_type);","line":5,"flags":4097}
{"pattern":"value_type","file":"<src>/shapes.h","context":"struct Shape ","contextLine":2,"text":"int value_type;","line":3,"flags":4097}
{"pattern":"value_type","file":"<src>/main.cpp","context":"int make_shape","contextLine":2,"text":"int make_shape(int value_type) {","line":2,"flags":4097}
{"pattern":"value_type","file":"<src>/main.cpp","context":"int make_shape(int value_type)","contextLine":2,"text":"return value_type; // value_type again","line":3,"flags":4097}
)json"},
            {{"items", "--json", "--strings", "name"}, 1, ""},
            {{"stats"},
             0,
             "files: 4\nretired files: 0\nwords: 19\nitems: 25\nblocks: 1\n"
             "Symbols.Idx: <Symbols.Idx> bytes\nSymbols.txt: 217 bytes\nSettings.txt: "
             "<Settings.txt> bytes\n"},
        });
    // The lookups after the index command add no line of their own, so the failed file is reported
    // by the one scan that read it. The number in brackets is the line where the literal opens.
    EXPECT_EQ(box.Log(),
              box.Expand("Error: <src>/broken.c (1) : scan error: newline in constant at line 2\n"))
        << "one error line";
    // "work" is the current directory of the runs, so a log opened by its bare name would turn up
    // here.
    EXPECT_FALSE(fs::exists(box.Path("work/Log.txt"))) << "nothing in the current directory";
}

// A small MFC-style tree for the call finder: a class in a header, calls on a local, a
// parameter, a member chain, "this" and the global scope.
void WriteCallsFixture(const Sandbox& box) {
    // GetView is declared to return CView*, and no class CView is defined in the tree. That makes
    // CView known as a receiver's type, while looking it up as a class finds nothing.
    box.Write("src/doc.h",
              "class CMyDoc : public CDocument\n"
              "{\n"
              "public:\n"
              "    CView* GetView();\n"
              "    void Update(int n);\n"
              "};\n");
    box.Write("src/view.cpp",
              "void CMyView::OnDraw(CDC* pDC)\n"
              "{\n"
              "    CMyDoc* pDoc = GetDocument();\n"
              "    pDoc->Update(1);\n"
              "    pDoc->GetView()->Update(2);\n"
              "    Update(3);\n"
              "}\n");
    // Two calls on one line with different receivers: the parameter pDoc gives CMyDoc, and the
    // leading :: gives the global scope with an empty type.
    box.Write("src/app.cpp", "void Refresh(CMyDoc* pDoc) { pDoc->Update(4); ::Update(5); }\n");
}

TEST(Trv, CallsAndClassesOnAFixtureTree) {
    Sandbox box;
    WriteCallsFixture(box);
    // The expected calls are ordered by the receiver's type, first the empty one, then CMyDoc,
    // CMyView and CView, and not by file or line. CView appears in the tree as a type but is not
    // called, so looking for calls of it gives status 1.
    RunSteps(
        box,
        {
            {{"index", "../src"}, 0, ""},
            {{"calls", "Update"},
             0,
             "<src>/app.cpp:1: ::Update(5);\tglobal scope []\n"
             "<src>/view.cpp:4: pDoc->Update(1);\tpDoc [CMyDoc]\n"
             "<src>/app.cpp:1: pDoc->Update(4);\tpDoc [CMyDoc]\n"
             "<src>/view.cpp:6: Update(3);\tthis [CMyView]\n"
             "<src>/view.cpp:5: pDoc->GetView()->Update(2);\tpDoc->GetView() [CView]\n"},
            {{"calls", "--json", "GetView"},
             0,
             R"json({"file":"<src>/view.cpp","line":5,"context":"void CMyView::OnDraw(CDC* pDC)","contextLine":1,"text":"pDoc->GetView()->Update(2);","memberName":"GetView","receiver":"pDoc","typeReceiver":"CMyDoc* ","typeNameReceiver":"CMyDoc"}
)json"},
            {{"calls", "CView"}, 1, ""},
            {{"calls", "Missing"}, 1, ""},
            {{"class", "CMyDoc"}, 0, "<src>/doc.h:1\n"},
            {{"class", "CView"}, 1, ""},
        });
}

TEST(Trv, CallsPrintsWhatItFoundBeforeATokenizerError) {
    Sandbox box;
    WriteCallsFixture(box);
    box.Write("src/broken.cpp",
              "void Broken()\n{\n    Update(6);\n    s = \"open\n    Update(7);\n}\n");
    // Indexing succeeds although broken.cpp cannot be tokenized, because a new database uses the
    // modern analysis and indexes such a file as text. The error thus first appears when calls
    // reads the file itself.
    ASSERT_EQ(box.Trv({"index", box.Path("src")}).status, 0);
    // The files come newest first: view.cpp, doc.h, broken.cpp, app.cpp; the error in
    // broken.cpp ends the search before app.cpp.
    const RunResult run = box.Trv({"calls", "Update"});
    // The status is that of an error even though calls were printed, so that a caller can tell a
    // partial list from a whole one.
    EXPECT_EQ(run.status, 2);
    // Neither Update(7), which stands behind the open literal, nor the two calls in app.cpp are
    // listed. Broken is a free function, so its unqualified call has "this" with an empty type.
    EXPECT_EQ(run.out, box.Expand("<src>/broken.cpp:3: Update(6);\tthis []\n"
                                  "<src>/view.cpp:4: pDoc->Update(1);\tpDoc [CMyDoc]\n"
                                  "<src>/view.cpp:6: Update(3);\tthis [CMyView]\n"
                                  "<src>/view.cpp:5: pDoc->GetView()->Update(2);\tpDoc->GetView() "
                                  "[CView]\n"));
    EXPECT_EQ(run.err, box.Expand("<src>/broken.cpp: error: newline in constant at line 5\n"));
}

// A database kept in the tree it indexes with "*.*", a header written over several lines,
// a resource script saved as UTF-16 and a string literal left open on its line 3.
TEST(Trv, ContextsUtf16FilesAndADatabaseInsideItsTree) {
    Sandbox box;
    // The header of Bar spans three lines with a comment in it; its context is expected as "static
    // int CFoo::Bar(int a, int b)", on one line and without the comment. The tab in "void\tg()"
    // becomes a blank in the context but stays in the quoted text.
    box.Write("src/foo.cpp",
              "static int\n"
              "CFoo::Bar(int a,  /* first */\n"
              "          int b)\n"
              "{\n"
              "    return Helper(a);\n"
              "}\n"
              "void\tg() { Helper(1); }\n"
              "void f() { Helper(2); }\n");
    box.Write("src/msgs.cpp", "const char* msgs[] = {\n    \"ok\",\n    \"unterminated\n};\n");
    // The apostrophe in "it's" must not open a character constant that swallows the rest of the
    // line: "it", "s" and "table" are all expected among the words.
    box.Write("src/res.rc",
              testing::AsciiAsUtf16("// it's the Helper table\r\nIDS_HELPER \"Helper\"\r\n"));
    for (const char* name : {"src/foo.cpp", "src/msgs.cpp", "src/res.rc"}) {
        SetTime(box.Path(name), 1000);  // older than the scans: the rescan reads none
    }
    // The name stands for a master file "src/db.trv" and a folder "src/db/", so both lie inside
    // the tree and match "*.*".
    const std::string db = box.Path("src/db");
    RunSteps(
        box,
        {
            {{"--db", db, "index", "--analysis", "classic", "--wildcards", "*.*", box.Path("src")},
             0,
             ""},
            {{"--db", db, "scan"}, 0, ""},
            {{"--db", db, "words", "--limit", "0"},
             0,
             "1\n2\na\nb\nBar\nCFoo\nchar\nconst\nf\nfirst\ng\nHelper\nIDS_"
             "HELPER\nint\nit\nmsgs\nok\n"
             "return\ns\nstatic\ntable\nthe\nvoid\n"},
            {{"--db", db, "items", "--json", "Helper"},
             0,
             R"json({"pattern":"Helper","file":"<src>/res.rc","text":"// it's the Helper table","line":1,"flags":129}
{"pattern":"Helper","file":"<src>/res.rc","text":"IDS_HELPER \"Helper\"","line":2,"flags":129}
{"pattern":"Helper","file":"<src>/foo.cpp","context":"static int CFoo::Bar(int a, int b)","contextLine":1,"text":"return Helper(a);","line":5,"flags":4097}
{"pattern":"Helper","file":"<src>/foo.cpp","context":"void f()","contextLine":8,"text":"void f() { Helper(2); }","line":8,"flags":4097}
{"pattern":"Helper","file":"<src>/foo.cpp","context":"void g()","contextLine":7,"text":"void\tg() { Helper(1); }","line":7,"flags":4097}
)json"},
            {{"--db", db, "calls", "Helper"},
             0,
             "<src>/foo.cpp:8: Helper(2);\tthis []\n"
             "<src>/foo.cpp:7: Helper(1);\tthis []\n"
             "<src>/foo.cpp:5: return Helper(a);\tthis [CFoo]\n"},
        });
    // Three files are the two sources and the resource script; the database's own files are not
    // counted although the wildcards match them. Only the start is compared, since Expand knows
    // the sizes of the default database alone.
    EXPECT_THAT(box.Trv({"--db", db, "stats"}).out,
                ::testing::StartsWith("files: 3\nretired files: 0\n"));
    // One line after two scans: msgs.cpp has not changed, so the second scan does not read it and
    // does not report it again.
    EXPECT_EQ(
        box.Log(),
        box.Expand("Error: <src>/msgs.cpp (3) : scan error: newline in constant at line 4\n"));
}

// A new database reads its files with the modern analysis, which indexes a file its
// tokenizer cannot read as text; a database without the setting keeps the classic one,
// and a change of the setting makes the next lookup rescan everything.
TEST(Trv, TheAnalysisIsChosenPerDatabase) {
    Sandbox box;
    WriteFixture(box);
    const std::string wildcards = "<src>\n*.c;*.cpp;*.cxx;*.tli;*.h;*.hpp;*.tlh;*.inl;*.rc;*.inc\n";
    // The same tree gives 21 words and 28 items here against 19 and 25 with the classic analysis,
    // because the text of broken.c is taken in whole. After the change to classic, the first
    // lookup rescans and "after" is gone. "Modern" with a capital is refused with status 2.
    RunSteps(
        box,
        {
            {{"--db", "db.trv", "index", "../src"},
             0,
             "",
             "Scanned 4 files: 21 words, 28 items, <time> s\n"},
            {{"--db", "db.trv", "config"}, 0, wildcards + "modern\n"},
            {{"--db", "db.trv", "files", "after"}, 0, "<src>/broken.c\n"},
            {{"--db", "db.trv", "items", "--json", "after"},
             0,
             R"json({"pattern":"after","file":"<src>/broken.c","text":"int after;","line":2,"flags":129}
)json"},
            {{"--db", "db.trv", "config", "--analysis", "classic"}, 0, ""},
            {{"--db", "db.trv", "config"}, 0, wildcards + "classic\n"},
            {{"--db", "db.trv", "files", "after"}, 1, ""},
            {{"--db", "db.trv", "items", "after"}, 1, ""},
            {{"--db", "db.trv", "index", "--analysis", "modern", "../src"},
             0,
             "",
             "Scanned 4 files: 21 words, 28 items, <time> s\n"},
            {{"--db", "db.trv", "config", "--analysis", "Modern"}, 2, ""},
        });
    // The refused value "Modern" has not touched the file: it still holds the setting of the last
    // index command.
    EXPECT_EQ(box.Read("work/db.trv"), "[Settings]\nAnalysis=modern\n");
    // The three lines belong to the three scans that read broken.c: the first index, the rescan by
    // the lookup after the change to classic, and the second index. The items lookup that follows
    // that rescan adds none, so the rescan is done once.
    EXPECT_EQ(box.Log(),
              box.Expand("Warning: <src>/broken.c : scan error: newline in constant at line 2; "
                         "the file is indexed as text\n"
                         "Error: <src>/broken.c (1) : scan error: newline in constant at line 2\n"
                         "Warning: <src>/broken.c : scan error: newline in constant at line 2; "
                         "the file is indexed as text\n"));

    // A database made before the setting existed has none in its master file.
    box.Write("work/db.trv", "[Settings]\n");
    // Only the master file was replaced, while the folder "work/db" still holds the tables of the
    // modern scan. Without the setting trv reports classic, and the full scan reads broken.c that
    // way, so "after" is no longer found.
    RunSteps(box, {
                      {{"--db", "db.trv", "config"}, 0, wildcards + "classic\n"},
                      {{"--db", "db.trv", "scan", "--full", "--quiet"}, 0, ""},
                      {{"--db", "db.trv", "files", "after"}, 1, ""},
                  });
    EXPECT_EQ(box.Read("work/db.trv"), "[Settings]\n") << "nothing written";
}

TEST(Trv, SharesTheProfileAndItsFirstRunDefaults) {
    Sandbox box;
    // Completed=0 marks the first run as still to come. Even a config command that only shows
    // settings has to fill in the defaults and set it to 1.
    box.Write("config/Trovine/Trovine.ini", "[Installation]\nCompleted=0\n");
    EXPECT_EQ(box.Trv({"config"}).status, 0);
    const std::string profile = box.Read("config/Trovine/Trovine.ini");
    // A list is stored with numbered keys from 0 and its length as size, so two entries are
    // followed by size=2.
    EXPECT_THAT(profile,
                HasSubstr("[EndContextWords]\n0=END_MESSAGE_MAP\n1=END_DISPATCH_MAP\nsize=2"));
    EXPECT_THAT(profile, HasSubstr("Completed=1"));
    EXPECT_TRUE(fs::exists(box.Path("tmp/SymDB/Symbols.Idx"))) << "the default database";
    EXPECT_TRUE(fs::exists(box.Path("tmp/SymDB.trv")));
}

TEST(Trv, ConfigMakesTheNextLookupRescan) {
    Sandbox box;
    WriteFixture(box);
    // No index or scan command is given: config just stores the settings, and the words lookup
    // does the scan that is due. With a limit of 2 the list ends before value_type, the third word
    // of notes.txt.
    RunSteps(
        box,
        {
            {{"--db", "db.trv", "config", "--directories", box.Path("src"), "--wildcards", "*.txt"},
             0,
             ""},
            {{"--db", "db.trv", "config"}, 0, "<src>\n*.txt\nmodern\n"},
            {{"--db", "db.trv", "words", "--limit", "2"}, 0, "in\nnotes\n"},
            {{"--db", "db.trv", "files", "value_type"}, 0, "<src>/notes.txt\n"},
        });
    EXPECT_TRUE(fs::exists(box.Path("work/db/Symbols.Idx"))) << "relative to the current folder";
}

TEST(Trv, ScanRescansChangedFiles) {
    Sandbox box;
    SetTime(box.Write("src/a.c", "int alpha;\n"), 1000);
    SetTime(box.Write("src/b.c", "int alpha, beta;\n"), 1000);
    // Two items from a.c and three from b.c make the 5; int and alpha are shared, so there are 3
    // words. The scan in between finds nothing changed and retires no file.
    RunSteps(box, {
                      {{"index", box.Path("src")}, 0, ""},
                      {{"scan"}, 0, ""},
                      {{"stats"},
                       0,
                       "files: 2\nretired files: 0\nwords: 3\nitems: 5\nblocks: 1\n"
                       "Symbols.Idx: <Symbols.Idx> bytes\nSymbols.txt: 30 bytes\nSettings.txt: "
                       "<Settings.txt> bytes\n"},
                  });
    // The new time, 2000 instead of 1000, is what tells the scan that a.c has changed.
    SetTime(box.Write("src/a.c", "int alpha, gamma;\n"), 2000);
    // An ordinary scan adds the changed file as a new entry and retires the old one with its
    // items: 5 old items and 3 new ones make 8. The full scan starts over, so just the 3 items of
    // each file remain. The lookups leave the retired entry out and list a.c once.
    RunSteps(box, {
                      {{"scan"}, 0, ""},
                      {{"files", "alpha"}, 0, "<src>/a.c\n<src>/b.c\n"},
                      {{"files", "gamma"}, 0, "<src>/a.c\n"},
                      {{"stats"},
                       0,
                       "files: 2\nretired files: 1\nwords: 4\nitems: 8\nblocks: 1\n"
                       "Symbols.Idx: <Symbols.Idx> bytes\nSymbols.txt: 41 bytes\nSettings.txt: "
                       "<Settings.txt> bytes\n"},
                      {{"scan", "--full"}, 0, ""},
                      {{"stats"},
                       0,
                       "files: 2\nretired files: 0\nwords: 4\nitems: 6\nblocks: 1\n"
                       "Symbols.Idx: <Symbols.Idx> bytes\nSymbols.txt: 41 bytes\nSettings.txt: "
                       "<Settings.txt> bytes\n"},
                  });
}

// A change within the second of the scan keeps the file's time (here one in the future,
// which is as late): the next scan still reads the file again, and only that file.
TEST(Trv, AChangeKeepingTheTimeOfTheScanIsSeenByTheNextScan) {
    Sandbox box;
    // An hour ahead is later than any scan of this test, so the file's time cannot show that the
    // file was left alone after the scan.
    const long later = static_cast<long>(std::time(nullptr)) + 3600;
    SetTime(box.Write("src/a.c", "int oldword;\n"), later);
    SetTime(box.Write("src/b.c", "int other;\n"), 1000);
    RunSteps(box, {{{"index", "--quiet", box.Path("src")}, 0, ""}});
    // Old and new text have the same length and the same time, so neither size nor time gives the
    // change away.
    SetTime(box.Write("src/a.c", "int newword;\n"), later);
    // b.c has an old time and is not read again. The retired entry of a.c still counts in the
    // totals: int, oldword, other and newword are 4 words, and three file entries with 2 items
    // each make 6. Even so, a lookup of oldword finds nothing.
    RunSteps(box, {
                      {{"scan"}, 0, "", "Scanned 1 of 2 files: 4 words, 6 items, <time> s\n"},
                      {{"files", "newword"}, 0, "<src>/a.c\n"},
                      {{"files", "oldword"}, 1, ""},
                  });
}

// A Visual Basic file is listed with its own handler; a file that cannot be listed
// (changed since its scan, here, in the classic analysis, which has no text fallback) is
// reported, and its failure is the status, while the
// other files' items are still printed.
TEST(Trv, ItemsListsEveryFileItCanAndSaysWhichItCannot) {
    Sandbox box;
    SetTime(box.Write("src/bad.bas",
                      "' a comment that ends with function\r\n' next comment\r\nEnd Sub\r\n"),
            1000);
    SetTime(box.Write("src/a.c", "int End;\n"), 1000);
    RunSteps(box,
             {
                 {{"index", "--wildcards", "*.bas;*.c", "--analysis", "classic", box.Path("src")},
                  0,
                  ""},
                 {{"items", "End"}, 0, "<src>/a.c:1: int End;\n<src>/bad.bas:3: End Sub\n"},
             });
    // No scan follows, so the index still says that a.c contains End. The items command reads the
    // file for its text and meets the open literal there.
    box.Write("src/a.c", "char* s = \"open\nint End;\n");
    RunSteps(box, {
                      {{"items", "End"},
                       2,
                       "<src>/bad.bas:3: End Sub\n",
                       "<src>/a.c: error: newline in constant at line 2\n"},
                  });
}

// The summary goes to standard error also when that is no terminal, as here.
TEST(Trv, IndexAndScanEndWithASummaryOrSayThatNoFileMatched) {
    Sandbox box;
    SetTime(box.Write("src/A.java", "class Alpha {}\n"), 1000);
    SetTime(box.Write("src/B.java", "class Beta {}\n"), 1000);
    const std::string noMatch =
        "No file in <src> matches the wildcards \"*.c;*.cpp;*.cxx;*.tli;*.h;*.hpp;*.tlh;*.inl;"
        "*.rc;*.inc\": nothing was scanned.\nGive the wildcards of the files to index, for "
        "example trv index --wildcards \"*.java\" DIR... (\"*.*\" selects every file).\n";
    // The --quiet option drops the message but leaves the status at 1. Once both files are
    // indexed, a scan with nothing to read is a success and reports 0 of 2 files.
    RunSteps(box,
             {
                 {{"scan"},
                  1,
                  "",
                  "Nothing was scanned: the database has no directories. trv index DIR... sets "
                  "them.\n"},
                 {{"index", box.Path("src")}, 1, "", noMatch},
                 {{"index", "--quiet", box.Path("src")}, 1, "", ""},
                 {{"words"}, 1, "", ""},
                 {{"index", "--analysis", "classic", "--wildcards", "*.java", box.Path("src")},
                  0,
                  "",
                  "Scanned 2 files: 3 words, 4 items, <time> s\n"},
                 {{"scan"}, 0, "", "Scanned 0 of 2 files: 3 words, 4 items, <time> s\n"},
                 {{"scan", "--quiet"}, 0, "", ""},
             });
    SetTime(box.Write("src/B.java", "class Beta { int gamma; }\n"), 2000);
    box.Write("src/C.java", "class \"open\n");
    // The 9 items are 2 of A.java, 2 of the retired B.java, 4 of its new text and the one word of
    // C.java in front of the open literal. A file that fails to scan is counted in the summary but
    // does not change the status, which stays 0.
    RunSteps(box, {
                      {{"scan"},
                       0,
                       "",
                       "Scanned 2 of 3 files: 5 words, 9 items, <time> s (1 failed, see <log>)\n"},
                      {{"scan", "--full", "--quiet"}, 0, "", ""},
                  });
    for (const char* name : {"src/A.java", "src/B.java", "src/C.java"}) {
        fs::remove(box.Path(name));
    }
    // A tree that has become empty is treated like one that never matched. The message names the
    // wildcards stored in the database, not the defaults.
    RunSteps(box, {
                      {{"scan"},
                       1,
                       "",
                       "No file in <src> matches the wildcards \"*.java\": nothing was "
                       "scanned.\nGive the wildcards of the files to index, for example trv "
                       "index --wildcards \"*.java\" DIR... (\"*.*\" selects every file).\n"},
                  });
}

// A tree of one file more than a database holds: empty files, so that only the file
// table fills. Made with plain system calls, as 65535 files take a while.
void WriteFilesBeyondTheLimit(const Sandbox& box) {
    // The limit is 65534 files, so this makes 65535.
    constexpr std::size_t kFiles = WordIndex::kMaxFiles + 1;
    constexpr std::size_t kPerFolder = 1000;
    // The files are spread over 66 folders, d0 to d65. The std::min below ends the last one early,
    // with f65000 to f65534, which are 535 files.
    for (std::size_t folder = 0; folder * kPerFolder < kFiles; ++folder) {
        const std::string dir = box.Path("src/d" + std::to_string(folder));
        ASSERT_TRUE(fs::create_directory(dir));
        for (std::size_t f = folder * kPerFolder; f < std::min(kFiles, (folder + 1) * kPerFolder);
             ++f) {
            const std::string path = dir + "/f" + std::to_string(f) + ".c";
            // With O_EXCL the open fails if the file is already there, so a name used twice would
            // show up instead of making the tree one file short.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(fd, 0) << path;
            const timespec old[2] = {{1000, 0}, {1000, 0}};  // older than the scans
            ::futimens(fd, old);
            ::close(fd);
        }
    }
}

TEST(Trv, FilesLeftOutOfAFullDatabaseGiveStatus2) {
    Sandbox box;
    box.Write("config/Trovine/Trovine.ini", "[Settings]\nLogLevel=2\n");  // information too
    WriteFilesBeyondTheLimit(box);
    // Both scans of the overfull tree end with this text. It begins with a blank because it
    // continues the summary line.
    const std::string leftOut =
        " (1 failed, see <log>)\n1 file was left out: the database holds at most 65534 files "
        "and 2 GB of items. See <log>.\n";
    struct Run {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Stricter than RunSteps: standard error is compared in every run, and standard output has to
    // be empty.
    const auto check = [&](const Run& expected) {
        SCOPED_TRACE(::testing::PrintToString(expected.args));
        const RunResult run = box.Trv(expected.args);
        EXPECT_EQ(run.status, expected.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(WithoutTime(run.err), box.Expand(expected.err));
    };
    check({{"index", "--wildcards", "*.c", box.Path("src")},
           2,
           "Scanned 65534 of 65535 files: 0 words, 0 items, <time> s" + leftOut});
    // Nothing has changed and no file is read, yet the status is 2 again: as long as a file is
    // left out, each scan has to say so.
    check({{"scan"}, 2, "Scanned 0 of 65535 files: 0 words, 0 items, <time> s" + leftOut});
    // The 35 characters are 13 for the first line, 17 for the second and 5 for "words", which
    // leaves out the numbers that follow.
    EXPECT_EQ(box.Trv({"stats"}).out.substr(0, 35), "files: 65534\nretired files: 0\nwords");

    // A file removed: the next scan renumbers, and the file left out fits.
    fs::remove(box.Path("src/d0/f0.c"));
    // 65535 files less one are 65534, exactly the limit. All of them are read again, so the
    // summary has no "of".
    check({{"scan"}, 0, "Scanned 65534 files: 0 words, 0 items, <time> s\n"});
    EXPECT_EQ(box.Trv({"stats"}).out.substr(0, 35), "files: 65534\nretired files: 0\nwords");
    const std::string log = box.Log();
    EXPECT_THAT(log, HasSubstr("' to the database: it holds at most 65534 files.\n"));
    EXPECT_THAT(log, HasSubstr("Info:  The database '" + box.Path("tmp/SymDB/") +
                               "' has no room left for all its files (1 did not fit): all "
                               "files are scanned again and numbered anew.\n"));
}

TEST(Trv, ErrorsGiveStatus2AndAMessage) {
    Sandbox box;
    // This folder really exists, so the last case below passes the test for a directory and is
    // refused because of the line break in its name.
    fs::create_directories(box.Path("work/line\nbreak"));
    // The message is searched for as a part of standard error, so a short piece is enough. The
    // paths with "work/../gone" show that a relative --db is joined to the current directory
    // without being simplified.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"words", "--limit", "-1"}, "--limit"},
        {{"files"}, "WORD is required"},
        {{"calls"}, "WORD is required"},
        {{"class"}, "NAME is required"},
        {{"index", "missing"}, "is not a directory."},
        {{"index", "a;b"}, "separates its entries with ';' and ','"},
        {{"--db", "/proc/no/such/db.trv", "stats"}, "Cannot open file '/proc/no/such/db.trv'"},
        {{"--db", "../gone/deeper/db", "stats"},
         "Cannot open file '" + box.Path("work/../gone/deeper/db.trv") +
             "'\nNo such file or directory: the folder '" + box.Path("work/../gone") +
             "' does not exist\n"},
        {{"words", "--limit", "-1"},
         "--limit: '-1' is no number of words: N is 0 (no limit) or more.\n"},
        {{"config", "--wildcards", "*.c\n*.h"},
         "cannot be stored as a setting: it contains a line break."},
        {{"index", "--wildcards", "*.c\r", "."}, "cannot be stored as a setting"},
        {{"index", "line\nbreak"}, "break' cannot be stored as a setting"},
    };
    // All cases share one sandbox. Standard output must be empty, so that a script reading it does
    // not take an error for results.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const RunResult run = box.Trv(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
}

TEST(Trv, AMissingOrMistypedCommandIsNamedWithTheCommands) {
    Sandbox box;
    const std::string commands =
        "The commands are index, config, scan, words, files, items, calls, class and stats; trv "
        "--help describes them.\n";
    // The case with --db x.trv checks that the option's value is not mistaken for the command. A
    // suggestion is made just when one command is nearest, and a difference in case alone is
    // enough for one.
    const struct {
        std::vector<std::string> args;
        std::string first;
    } cases[] = {
        {{}, "A command is required."},
        {{"serch", "foo"}, "Unknown command 'serch'."},
        {{"scna"}, "Unknown command 'scna'. Did you mean 'scan'?"},
        {{"--db", "x.trv", "wrods", "--limit", "3", "m"},
         "Unknown command 'wrods'. Did you mean 'words'?"},
        {{"Items", "value_type"}, "Unknown command 'Items'. Did you mean 'items'?"},
        {{"calss", "Update"}, "Unknown command 'calss'."},  // as near to calls as to class
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const RunResult run = box.Trv(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // Compared as a whole, so nothing else, such as a usage text, may be printed.
        EXPECT_EQ(run.err, c.first + "\n" + commands);
    }
    // The command's name has to be checked before any database is opened, since opening one
    // creates its files, as the config test shows.
    EXPECT_FALSE(fs::exists(box.Path("tmp/SymDB.trv"))) << "no database opened";
    EXPECT_FALSE(fs::exists(box.Path("work/x.trv")));
}

TEST(Trv, AFailedWriteOfTheResultsIsAnError) {
    Sandbox box;
    box.Write("src/a.c", "int alpha;\n");
    ASSERT_EQ(box.Trv({"index", box.Path("src")}).status, 0);
    // Opening /dev/full succeeds, but each write to it fails with "No space left on device", so
    // the lookup itself works and just its output is lost.
    const RunResult run = box.Trv({"words"}, "/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("Cannot write the output: No space left on device"));
}

// A small file system of its own, mounted for the life of the object where the process
// may mount one (as root), so that a database on it finds the disk full.
class SmallDisk {
public:
    // A failed mount is remembered, not reported, so the test can ask Mounted and skip itself. The
    // size of 192k is what later makes a save run out of room.
    explicit SmallDisk(const std::string& path) : path_(path) {
        fs::create_directories(path);
        mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=192k") == 0;
    }
    // With MNT_DETACH the mount disappears from the tree at once, even if something still uses it,
    // so the folder can be deleted afterwards.
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    // A copy would unmount the same path a second time when it is destroyed.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// A save that finds the disk full fails once, naming the whole path, says what to do
// and leaves the database at its last completed save (no journal behind); so does every
// lookup that runs the full rescan that is still due.
TEST(Trv, AFullDiskIsReportedOnceWithWhatToDo) {
    Sandbox box;
    // Declared after the sandbox and so destroyed before it: the file system is unmounted before
    // the folder around it goes away.
    const SmallDisk disk(box.Path("disk"));
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no file system can be mounted here";
    }
    // The 30 files have 500 words each, and no word occurs in two files, as file 1 starts at w1000
    // and file 0 ends at w499. These 15000 different words are meant to outgrow the small disk.
    for (int file = 0; file < 30; ++file) {
        std::string text;
        for (int word = 0; word < 500; ++word) {
            text += "int w" + std::to_string(file * 1000 + word) + ";\n";
        }
        box.Write("src/f" + std::to_string(file) + ".c", text);
    }
    const std::string expected =
        "Error when writing to file '" + box.Path("work/../disk/db/Symbols.Idx") +
        "'\nNo space left on device\nThe disk is full: nothing was saved, and the database "
        "keeps its last completed save. Free space on the disk, then run the command again.\n";
    // The index command stores the settings but fails to save the tables, so the full rescan stays
    // due. The words lookup then runs it and has to fail with the same single message instead of
    // answering from an empty database.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"index", "--quiet", box.Path("src")},
          std::vector<std::string>{"words", "w1"}}) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> command = {"--db", "../disk/db"};
        command.insert(command.end(), args.begin(), args.end());
        const RunResult run = box.Trv(command);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, expected);
        EXPECT_FALSE(fs::exists(box.Path("disk/db/Symbols.Idx-journal")));
    }
}

TEST(Trv, ASecondUserOfTheDatabaseIsRefused) {
    Sandbox box;
    box.Write("src/a.c", "int alpha;\n");
    ASSERT_EQ(box.Trv({"--db", box.Path("db"), "index", box.Path("src")}).status, 0);
    // Taken before the test opens the database itself, so the comparison below covers that opening
    // and closing as well as the refused scan.
    const std::string before = box.Read("db/Symbols.Idx");
    {
        // The test's own process is the first user here. The block ends before the checks below,
        // so the database is closed again when they run.
        const auto holder = WordIndex::Open(box.Path("db/"));
        const RunResult run = box.Trv({"--db", box.Path("db"), "scan", "--full"});
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err,
                    HasSubstr("Possibly the file is already used by an other application."));
    }
    EXPECT_EQ(box.Read("db/Symbols.Idx"), before) << "nothing damaged";
    // The refusal lasts only as long as the other user: the same database answers once it is
    // closed.
    EXPECT_EQ(box.Trv({"--db", box.Path("db"), "files", "alpha"}).out, box.Path("src/a.c") + "\n");
}

// A damaged database is never refused for good, nor answered in part: trv says what is
// damaged, rebuilds it from its directories and answers from the rebuilt database.
TEST(Trv, ADamagedDatabaseIsRebuiltAndAnswered) {
    Sandbox box;
    // Older than the scans, so that the settings file is the same after each of them.
    SetTime(box.Write("src/a.c", "int alpha;\n"), 1000);
    SetTime(box.Write("src/b.c", "int beta;\n"), 1000);
    const std::string db = box.Path("db");
    ASSERT_EQ(box.Trv({"--db", db, "index", box.Path("src")}).status, 0);
    // Serves twice, as the source of the damaged copies and as the content expected after each
    // rebuild.
    const std::string sound = box.Read("db/Symbols.Idx");
    const std::string soundWords = std::to_string(box.Read("db/Symbols.txt").size());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"files", {"files", "int"}, box.Path("src/b.c") + "\n" + box.Path("src/a.c") + "\n"},
        {"items",
         {"items", "int"},
         box.Path("src/b.c") + ":1: int beta;\n" + box.Path("src/a.c") + ":1: int alpha;\n"},
        {"stats",
         {"stats"},
         "files: 2\nretired files: 0\nwords: 3\nitems: 4\nblocks: 1\nSymbols.Idx: " +
             std::to_string(sound.size()) + " bytes\nSymbols.txt: " + soundWords +
             " bytes\nSettings.txt: " + std::to_string(box.Read("db/Settings.txt").size()) +
             " bytes\n"},
    };
    // Each case damages the file anew, because the run before it has rebuilt it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.Write("db/Symbols.Idx", sound.substr(0, sound.size() - 3));  // the last word cut
        std::vector<std::string> args = {"--db", db};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = box.Trv(args);
        // A rebuilt database gives a full answer, so the status is 0; the damage is told on
        // standard error and leaves the results on standard output unmixed.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_THAT(run.err, HasSubstr("is damaged: its tables end before their last entry."));
        EXPECT_THAT(run.err,
                    HasSubstr("The database is rebuilt by a full rescan of its directories."));
        // EXPECT_TRUE with == keeps a failure from printing two binary files, as EXPECT_EQ would.
        // Equal bytes require a rescan of unchanged files to give the same result each time.
        EXPECT_TRUE(box.Read("db/Symbols.Idx") == sound) << "rebuilt as it was";
    }
}

// Stopped by SIGINT or SIGTERM at any moment, trv either finishes or abandons the scan
// and says so; the database is sound either way and holds no journal.
TEST(Trv, ASignalStopsAScanCleanly) {
    Sandbox box;
    // 1500 files with 200 declarations each make a scan long enough for a signal to arrive in its
    // midst.
    for (int file = 0; file < 1500; ++file) {
        std::string text;
        for (int word = 0; word < 200; ++word) {
            // Neighbouring files share words, as each starts 131 further on but holds 200. The
            // word w0 is in f0.c alone, since f1.c starts at w131, and the check below relies on
            // that.
            text += "int w" + std::to_string(file * 131 + word) + ";\n";
        }
        box.Write("src/f" + std::to_string(file) + ".c", text);
    }
    const std::string db = box.Path("db");
    ASSERT_EQ(box.Trv({"--db", db, "index", box.Path("src")}).status, 0);
    for (const int signal : {SIGINT, SIGTERM}) {
        // Signals from soon after the start on, later and later, at least until one has
        // stopped a scan: how long start-up and the scan take depends on the build.
        int abandoned = 0;
        // The delay grows by a quarter but by at least 10 ms: 5, 15, 25, 35, 45, 56, 70, 87. Past
        // 100 ms the loop goes on just while no scan has been abandoned, and gives up at 10
        // seconds.
        for (int delayMs = 5; delayMs < 100 || (abandoned == 0 && delayMs < 10000);
             delayMs += std::max(10, delayMs / 4)) {
            SCOPED_TRACE(delayMs);
            const RunResult run = box.Trv({"--db", db, "scan", "--full"}, "", [&](pid_t pid) {
                ::usleep(static_cast<useconds_t>(delayMs) * 1000);
                ::kill(pid, signal);
            });
            // 128 plus the signal's number, 130 for SIGINT and 143 for SIGTERM, is trv's own exit
            // code after it has caught the signal and given up the scan.
            if (run.status == 128 + signal) {
                ++abandoned;
                EXPECT_THAT(run.err, HasSubstr("Interrupted: the scan was abandoned"));
            } else if (run.status != -1) {  // -1: the signal came before trv was ready
                // The signal came too late to stop the scan, so the run has to count as an
                // ordinary success.
                EXPECT_EQ(run.status, 0) << run.err;
            }
            EXPECT_FALSE(fs::exists(box.Path("db/Symbols.Idx-journal")));
            // The check on "damaged" matters because a damaged database would be rebuilt and still
            // give the right answer; only the message would show it.
            const RunResult check = box.Trv({"--db", db, "files", "w0"});
            EXPECT_EQ(check.out, box.Path("src/f0.c") + "\n");
            EXPECT_THAT(check.err, ::testing::Not(HasSubstr("damaged")));
        }
        // Without at least one abandoned scan, the loop would have tested nothing but runs that
        // finished or died early.
        EXPECT_GT(abandoned, 0) << "signal " << signal;
    }
}

TEST(Trv, ScansATreeOfAwkwardFiles) {
    Sandbox box;
    constexpr char kBinary[] = "int bin\0ary;\x01\x02\xff\n";
    // The length is given because the text contains a null byte; as a plain C string it would end
    // after "int bin". The 1 taken off is the literal's own terminator.
    box.Write("src/binary.c", std::string(kBinary, sizeof kBinary - 1));
    box.Write("src/empty.c", "");
    box.Write("src/with blank.c", "int awkward;\n");
    box.Write("src/quote'\".c", "int awkward;\n");
    box.Write("src/back\\slash.c", "int awkward;\n");
    // A single byte e9 is not valid UTF-8, as a file name from an old Latin-1 system may be.
    box.Write("src/latin\xe9.c", "int awkward;\n");
    // The pipe matches *.c, and opening one for reading waits until somebody writes to it, so a
    // scan that does not pass over it would hang the test.
    ASSERT_EQ(::mkfifo(box.Path("src/pipe.c").c_str(), 0600), 0);
    // The link leads to the sandbox's root, which contains "src" again, so a scan that followed it
    // would go round in circles.
    fs::create_directory_symlink("..", box.Path("src/loop"));
    fs::create_symlink("nowhere.c", box.Path("src/dangling.c"));

    // The plain listing gives the byte e9 of the name as it is, whereas JSON has to be UTF-8 and
    // gets c3 a9 for it. Those bytes stand in a separate literal because a raw string knows no
    // escapes.
    RunSteps(
        box,
        {
            {{"index", box.Path("src")}, 0, ""},
            {{"files", "awkward"},
             0,
             "<src>/with blank.c\n<src>/quote'\".c\n<src>/latin\xe9.c\n<src>/back\\slash.c\n"},
            {{"words", "--limit", "1", "bin"}, 0, "bin\n"},
            {{"items", "--json", "--level0", "awkward"},
             0,
             R"json({"pattern":"awkward","file":"<src>/with blank.c","text":"int awkward;","line":1,"flags":129}
{"pattern":"awkward","file":"<src>/quote'\".c","text":"int awkward;","line":1,"flags":129}
{"pattern":"awkward","file":"<src>/latin)json"
             "\xc3\xa9"
             R"json(.c","text":"int awkward;","line":1,"flags":129}
{"pattern":"awkward","file":"<src>/back\\slash.c","text":"int awkward;","line":1,"flags":129}
)json"},
        });
}

TEST(Trv, HelpExplainsTheCommands) {
    Sandbox box;
    const RunResult run = box.Trv({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* text : {"index", "config", "scan", "words", "files", "items", "calls", "class",
                             "stats", "--db", "Exit status"}) {
        EXPECT_THAT(run.out, HasSubstr(text));
    }
    const RunResult items = box.Trv({"items", "--help"});
    EXPECT_EQ(items.status, 0);
    EXPECT_THAT(items.out, HasSubstr("--json"));
    EXPECT_THAT(items.out, HasSubstr("--level0"));
    // Each command's help tells only what applies to it.
    const struct {
        const char* command;
        // Whether the help of this command has the section on categories, which concerns words,
        // files and items.
        bool categories;
        // Whether the help mentions the closing summary, which index and scan print.
        bool summary;
    } commands[] = {
        {"index", false, true},  {"config", false, false}, {"scan", false, true},
        {"words", true, false},  {"files", true, false},   {"items", true, false},
        {"calls", false, false}, {"class", false, false},  {"stats", false, false},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        const std::string help = box.Trv({c.command, "--help"}).out;
        // Comparing with the expected bool checks both ways: the text must be there for the
        // commands marked true and must not be there for the others.
        EXPECT_EQ(help.find("Categories (words, files, items)") != std::string::npos, c.categories);
        EXPECT_EQ(help.find("end with a summary") != std::string::npos, c.summary);
        EXPECT_THAT(help, HasSubstr("Exit status"));
    }
}

}  // namespace
}  // namespace trovine
