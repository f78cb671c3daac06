/*
 * Checks how editor settings and a source location become a program, an argument list and a
 * display text, and how that program is then started. The first tests only build commands or read
 * settings and start nothing. The launch tests write a small script as the editor, pass it to
 * OpenInEditor and read back the arguments it recorded in a file. Since the editor runs on its
 * own, the tests poll for that file instead of waiting for a process to end. A
 * RecordingUserInterface collects the messages that a failed start shows.
 */
#include "view/EditorCommand.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RecordingUserInterface.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;
using testing::RecordingUserInterface;
using testing::TempDir;
using Strings = std::vector<std::string>;

TEST(EditorCommandTest, FillsTheTemplatePerArgument) {
    struct Case {
        std::string path;
        std::string argumentTemplate;
        bool alwaysOnTop;
        EditorLocation location;
        std::string program;
        Strings arguments;
        std::string commandText;
    };
    const EditorLocation a{"/src/a b.cpp", 12, "Foo", "int CFoo::Bar(int x)"};
    const Case cases[] = {
        {"ed",
         "%1 %2 %3 %4",
         false,
         a,
         "ed",
         {"/src/a b.cpp", "12", "Foo", "1"},
         "ed \"/src/a b.cpp\" 12 \"Foo\" 1"},
        {"ed",
         "%1 %2 %3 %4",
         true,
         a,
         "ed",
         {"/src/a b.cpp", "12", "Foo", "0"},
         "ed \"/src/a b.cpp\" 12 \"Foo\" 0"},
        {"ed", "-n%2 %1", false, a, "ed", {"-n12", "/src/a b.cpp"}, "ed -n12 \"/src/a b.cpp\""},
        {"ed", "", false, a, "ed", {"/src/a b.cpp"}, "ed \"/src/a b.cpp\""},
        // The context is one argument; empty placeholders vanish unless quoted.
        {"ed",
         "%5 %6 \"%7\" x%0y",
         false,
         a,
         "ed",
         {"int CFoo::Bar(int x)", "", "xy"},
         "ed int CFoo::Bar(int x)  \"\" xy"},
        // An empty word keeps its place, as "" would on a command line.
        {"ed",
         "%1 %3 %4",
         false,
         {"/a.cpp", 3, "", ""},
         "ed",
         {"/a.cpp", "", "1"},
         "ed \"/a.cpp\" \"\" 1"},
        // Quotes and backslashes of the template are read before the filling.
        {"ed",
         "\"+%2 \\\"%3\\\"\" a\\b",
         false,
         a,
         "ed",
         {"+12 \"Foo\"", "a\\b"},
         "ed \"+12 \\\"\"Foo\"\\\"\" a\\b"},
        // A value holding a placeholder is not filled again.
        {"ed",
         "%1 %2",
         false,
         {"/x/100%2.cpp", 7, "w", ""},
         "ed",
         {"/x/100%2.cpp", "7"},
         "ed \"/x/1007.cpp\" 7"},
        // A path that names no program is split: its first part is the program.
        {"ed --wait \"-c x\"",
         "%2",
         false,
         a,
         "ed",
         {"--wait", "-c x", "12"},
         "ed --wait \"-c x\" 12"},
        {"Tools\\Relay", "%2", false, a, "Tools/Relay", {"12"}, "Tools\\Relay 12"},
    };
    for (const Case& c : cases) {
        const EditorSettings settings{c.path, c.argumentTemplate, true, c.alwaysOnTop};
        // The last argument names a folder that does not exist, so no file in it can influence how
        // the path is read.
        const EditorCommand command = BuildEditorCommand(settings, c.location, "/nonexistent/");
        EXPECT_EQ(command.program, c.program) << c.argumentTemplate;
        EXPECT_EQ(command.arguments, c.arguments) << c.argumentTemplate;
        EXPECT_EQ(command.commandText, c.commandText) << c.argumentTemplate;
    }
}

// The settings the user guide gives for common editors, each as its editor takes it.
TEST(EditorCommandTest, TemplatesOfCommonEditors) {
    struct Case {
        std::string path;
        std::string argumentTemplate;
        Strings arguments;
    };
    // The blank in the path shows that "+%2 %1" gives two arguments, "+12" and the whole path, and
    // that the quoted "%1:%2" gives one.
    const EditorLocation at{"/src/my file.cpp", 12, "Foo", ""};
    const Case cases[] = {
        {"kate", "--line %2 %1", {"--line", "12", "/src/my file.cpp"}},
        {"gedit", "+%2 %1", {"+12", "/src/my file.cpp"}},
        {"code", "--goto \"%1:%2\"", {"--goto", "/src/my file.cpp:12"}},
        {"emacsclient", "-n +%2 %1", {"-n", "+12", "/src/my file.cpp"}},
        {"gvim", "--remote-silent +%2 %1", {"--remote-silent", "+12", "/src/my file.cpp"}},
        {"x-terminal-emulator", "-e vim +%2 %1", {"-e", "vim", "+12", "/src/my file.cpp"}},
        {"x-terminal-emulator", "-e nvim +%2 %1", {"-e", "nvim", "+12", "/src/my file.cpp"}},
    };
    for (const Case& c : cases) {
        const EditorCommand command =
            BuildEditorCommand({c.path, c.argumentTemplate, true, false}, at, "/nonexistent/");
        EXPECT_EQ(command.program, c.path);
        EXPECT_EQ(command.arguments, c.arguments) << c.path << " " << c.argumentTemplate;
    }
}

// The environment is set up before the settings are read and the test writes no settings itself,
// so the values checked are the defaults.
TEST(EditorCommandTest, ReadsTheProfile) {
    const IsolatedEnvironment environment;
    const EditorSettings defaults = ReadEditorSettings();
    EXPECT_EQ(defaults.path, "Tools/EditorRelay");
    EXPECT_EQ(defaults.argumentTemplate, "%1 %2 %3 %4");
    EXPECT_TRUE(defaults.openedMinimized);
    EXPECT_FALSE(defaults.alwaysOnTop);
}

// A stub editor: a program (a script run by its own interpreter, not by us through a
// shell) that writes its arguments, each ended by a NUL byte, to the file out.
std::string WriteStubEditor(const TempDir& dir, const std::string& relative,
                            const std::string& out) {
    // The script writes to a ".part" file and renames it at the end, so a reader that finds out
    // sees the complete list and not half of it. The quoted "$@" keeps blanks and empty arguments
    // intact. With no arguments printf still applies its format once, which would record one empty
    // argument. The path out stands in single quotes and so must not contain one. Without the
    // execute bit set afterwards the start would fail.
    const std::string path =
        dir.Write(relative, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + out + ".part'\nmv '" + out +
                                ".part' '" + out + "'\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// The arguments the stub editor recorded in out, waiting up to 5 s for them; none
// when it did not run.
std::optional<Strings> RecordedArguments(const std::string& out) {
    // The file's existence is the signal that the stub has finished writing, because the rename
    // comes last.
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(out, std::ios::binary);
        if (in) {
            Strings arguments;
            std::string argument;
            // Splitting at NUL keeps newlines and empty arguments: the bytes "12", NUL, NUL give
            // "12" and "". The NUL after the last argument adds no further entry.
            while (std::getline(in, argument, '\0')) {
                arguments.push_back(argument);
            }
            return arguments;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// The number of this process's children that have ended and not been collected.
int ZombieChildren() {
    int zombies = 0;
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = ::readdir(proc)) {
        // Entries that are no process drop out below: most have no readable stat file, and "."
        // leads to /proc/stat, whose first line holds no ")".
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        char state = 0;
        int parent = 0;
        // The command name stands in parentheses and may itself hold blanks or ")", so reading
        // starts after the last one. From "123 (a) b) Z 77" this takes state Z and parent 77.
        if (std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %d", &state, &parent) == 2 &&
            state == 'Z' && parent == ::getpid()) {
            ++zombies;
        }
    }
    ::closedir(proc);
    return zombies;
}

TEST(EditorLaunchTest, EveryValueReachesTheEditorAsOneArgumentExactly) {
    const IsolatedEnvironment environment;
    const TempDir& dir = environment.dir();
    const RecordingUserInterface ui;
    const std::string out = dir / "args.out";
    const EditorSettings settings{WriteStubEditor(dir, "stub", out), "%1 %2 %3 %4 %5", true, false};
    // If a shell read these values, "touch x" would create a file x in the current directory,
    // which is checked for below. The word "-rf" looks like an option and "%2" like a placeholder,
    // yet both must arrive unchanged.
    const EditorLocation location{"/src/it's \"a\" b; $(touch x) `id` \\ %2.cpp", 41, "-rf",
                                  "f(\"x\")\n;$HOME *"};
    ASSERT_EQ(OpenInEditor(settings, location, false), EditorLaunch::kStarted);
    EXPECT_EQ(RecordedArguments(out), (Strings{location.file, "41", "-rf", "1", location.context}));
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_FALSE(std::ifstream(dir / "x").good());

    // The editor is not waited for, yet its end is collected.
    int zombies = 1;
    // Polls for up to 2 s, since the child may end and be collected shortly after its file
    // appears. The loop stops at the first count of 0, otherwise the last count remains for the
    // check.
    for (int i = 0; i < 200 && (zombies = ZombieChildren()) != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(zombies, 0);
}

TEST(EditorLaunchTest, ARelativeProgramIsFoundInTheCurrentThenTheProgramsFolder) {
    const IsolatedEnvironment environment;  // the current directory is its folder
    const TempDir& dir = environment.dir();
    const TempDir own;
    const RecordingUserInterface ui;
    const EditorLocation location{"/a.cpp", 1, "w", ""};

    // At this point the stub exists only in the program's folder, so the start has to fall back to
    // it. Writing the other copy first would hide that step.
    WriteStubEditor(own, "Tools/Relay", dir / "own.out");
    EXPECT_EQ(OpenInEditor({"Tools/Relay", "%2"}, location, false, own.path()),
              EditorLaunch::kStarted);
    EXPECT_EQ(RecordedArguments(dir / "own.out"), Strings{"1"});

    // Now both folders hold Tools/Relay. The separate output file shows that the copy in the
    // current directory is the one that ran.
    WriteStubEditor(dir, "Tools/Relay", dir / "current.out");
    EXPECT_EQ(OpenInEditor({"Tools/Relay", "%2"}, location, false, own.path()),
              EditorLaunch::kStarted);
    EXPECT_EQ(RecordedArguments(dir / "current.out"), Strings{"1"});

    // A path with blanks, as written, names the program.
    WriteStubEditor(dir, "my editor/ed", dir / "blanks.out");
    // Unlike "ed --wait" in the table above, this path exists as a whole and is therefore not
    // split at its blank.
    EXPECT_EQ(OpenInEditor({"my editor/ed", "%2"}, location, false, own.path()),
              EditorLaunch::kStarted);
    EXPECT_EQ(RecordedArguments(dir / "blanks.out"), Strings{"1"});
    EXPECT_TRUE(ui.errors.empty());
}

TEST(EditorLaunchTest, AFailedStartShowsTheCommand) {
    const IsolatedEnvironment environment;
    const RecordingUserInterface ui;
    const EditorLocation location{"/a b.cpp", 3, "w", ""};
    EXPECT_EQ(OpenInEditor({"/nonexistent/editor", ""}, location, false), EditorLaunch::kFailed);
    // The file exists but never gets the execute bit, so this start fails for another reason than
    // the missing file before it.
    const std::string notExecutable = environment.dir().Write("plain", "#!/bin/sh\n");
    EXPECT_EQ(OpenInEditor({notExecutable, "-n%2 %1"}, location, false), EditorLaunch::kFailed);
    EXPECT_EQ(OpenInEditor({"", "%1"}, location, false), EditorLaunch::kFailed);
    // One message per failed start, in call order. An empty template still passes the file, and an
    // empty path leaves the text starting with the blank before the first argument.
    EXPECT_EQ(ui.errors, (Strings{"Cannot start editor.\n(/nonexistent/editor \"/a b.cpp\")",
                                  "Cannot start editor.\n(" + notExecutable + " -n3 \"/a b.cpp\")",
                                  "Cannot start editor.\n( \"/a b.cpp\")"}));
}

TEST(EditorLaunchTest, NothingStartsWhileTheItemListIsBuilt) {
    const IsolatedEnvironment environment;
    const RecordingUserInterface ui;
    const std::string out = environment.dir() / "args.out";
    const EditorSettings settings{WriteStubEditor(environment.dir(), "stub", out), "%1"};
    EXPECT_EQ(OpenInEditor(settings, {"/a.cpp", 1, "w", ""}, true), EditorLaunch::kSkipped);
    // This editor could not be started, so kSkipped and the absence of an error show that the flag
    // is decided before a start is tried.
    EXPECT_EQ(OpenInEditor({"/nonexistent/editor", ""}, {"/a.cpp", 1, "w", ""}, true),
              EditorLaunch::kSkipped);
    // Gives a stub started by mistake time to write its file. RecordedArguments would wait its
    // full 5 s here, as no file is expected.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::ifstream(out).good());
    EXPECT_TRUE(ui.errors.empty());
}

}  // namespace
}  // namespace trovine
