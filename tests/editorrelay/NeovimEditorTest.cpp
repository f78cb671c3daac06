// The EditorRelay program end to end: the real binary against a headless Neovim server
// that each test starts on an address in its own folder, with the outcome read back
// through the remote API (the buffer's file, the cursor's line and column). The
// program's own XDG_RUNTIME_DIR is a folder of the test, so the user's default editor
// address is never touched. These tests are skipped when nvim is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "editorrelay/NeovimEditor.h"
#include "editorrelay/RpcClient.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

// Runs the EditorRelay binary as a child process and compares its exit status, its standard error
// and the resulting editor state with expected values. Sandbox makes the folders, builds the
// child's environment and starts servers; it and NeovimServer both start programs through Spawn
// and wait through Await. NeovimServer holds the RpcClient through which tests read or prepare the
// editor. Runs within one fixture test share a server, so each finds the buffer and cursor the
// previous one left. The last test calls NeovimHost directly and therefore changes this process's
// own environment.
extern char** environ;

namespace editorrelay {
namespace {

using namespace std::chrono_literals;
using trovine::testing::TempDir;
namespace fs = std::filesystem;

// The executable's full path found on PATH, or "".
std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // The last folder has no ':' after it, so find gives npos and min turns that into the
        // string's length. For "/bin:/usr/bin" the ranges are 0 to 4 and 5 to 13; then start is 14
        // and the loop ends.
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        // An empty entry (end equal to start) is skipped; otherwise the candidate would be "/"
        // plus the program, a path in the root folder.
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return "";
}

struct Finished {
    int status = -1;  // -1 when a signal ended the program or it had to be killed
    std::string err;
};

// Starts program (a path) with args, the environment given, the working directory cwd,
// no input, and standard error into errPath.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment,
            const std::string& cwd, const std::string& errPath) {
    // argv and envp only point into the caller's strings, which must stay alive until posix_spawn
    // returns. Both arrays need a closing null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // File actions run in the order they were added, so errPath is opened before the folder
    // changes. The program is executed after them, so a relative argv[0] would be looked up from
    // cwd.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t child = -1;
    // posix_spawn returns an error number and may leave child unspecified on failure, so it is set
    // back to -1; callers test for a pid above 0.
    if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits for child; one that is still running after the time allowed is killed.
int Await(pid_t child, std::chrono::seconds allowed) {
    const auto deadline = std::chrono::steady_clock::now() + allowed;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child runs. The call that sees it ended also reaps
    // it, so the pid must not be waited for again.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    // Exit codes lie between 0 and 255, so -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string ReadFile(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            bytes.append(buffer, n);
        }
        std::fclose(file);
    }
    return bytes;
}

// Where the cursor of Neovim's current window is, and in which file.
struct EditorState {
    std::string file;
    std::int64_t line = 0;    // 1-based
    std::int64_t column = 0;  // 0-based byte column
    bool operator==(const EditorState&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in EditorState's
// namespace; a failed comparison then prints the fields.
void PrintTo(const EditorState& state, std::ostream* out) {
    *out << ::testing::PrintToString(state.file) << " line " << state.line << " column "
         << state.column;
}

// A Neovim server (headless, without user configuration) listening on address.
class NeovimServer {
public:
    NeovimServer(const std::string& address, const std::string& cwd, const std::string& errPath) {
        // Neovim's socket needs an existing folder, and run/trovine is not among those Sandbox
        // makes.
        fs::create_directories(fs::path(address).parent_path());
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            environment.emplace_back(*variable);
        }
        pid_ = Spawn({FindOnPath("nvim"), "--headless", "--clean", "--listen", address},
                     environment, cwd, errPath);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The socket appears only some time after the process starts, so connecting is tried again
        // every 20 ms until it works or 10 seconds have passed. A failed start leaves pid_ at -1
        // and skips the loop. The constructor reports neither failure itself; callers must ask
        // Running().
        while (pid_ > 0 && client_ == nullptr && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
            client_ = RpcClient::Connect(address, 5s);
        }
    }
    // Waiting here means the process has ended before a test starts another server on the same
    // address. A server that ignores SIGTERM for 5 seconds is killed by Await.
    ~NeovimServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            Await(pid_, 5s);
        }
    }

    bool Running() const { return client_ != nullptr; }
    // Valid only while Running() is true, since client_ is null otherwise; State() has the same
    // precondition.
    RpcClient& Client() { return *client_; }

    EditorState State() {
        const auto result =
            client_->Call("nvim_exec_lua", {"local c = vim.api.nvim_win_get_cursor(0)\n"
                                            "return {vim.api.nvim_buf_get_name(0), c[1], c[2]}",
                                            RpcValue::Array{}});
        EditorState state;
        const RpcValue::Array* parts = result ? result->AsArray() : nullptr;
        if (parts != nullptr && parts->size() == 3 && (*parts)[0].AsString() &&
            (*parts)[1].AsInteger() && (*parts)[2].AsInteger()) {
            state = {*(*parts)[0].AsString(), *(*parts)[1].AsInteger(), *(*parts)[2].AsInteger()};
        }
        return state;
    }

private:
    pid_t pid_ = -1;
    std::unique_ptr<RpcClient> client_;
};

// A folder for one test: "run/" is EditorRelay's XDG_RUNTIME_DIR, "work/" its current
// directory, "home/" Neovim's; sample.txt lies in work/.
class Sandbox {
public:
    Sandbox() {
        for (const char* folder : {"run", "work", "home"}) {
            fs::create_directories(dir_ / folder);
        }
        // On the second line, a.b read as a pattern would match "axb" at column 2, while the
        // literal text stands at column 6. The third line does the same service for backslashes:
        // "\dir" starts at column 7.
        dir_.Write("work/sample.txt", "first line\nx axb a.b\npath C:\\dir\\x\nlast\n");
    }

    std::string Path(const std::string& relative) const { return dir_ / relative; }
    std::string Write(const std::string& relative, const std::string& bytes) const {
        return dir_.Write(relative, bytes);
    }

    // Runs EditorRelay with args in work/, its environment the test's own without any
    // editor address or display, plus settings (name to value).
    Finished Relay(const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& settings = {},
                   const std::string& cwd = "work") const {
        // A map keeps one value per name, so a later assignment replaces an inherited one. The
        // order matters: inherited variables, removals, the test's runtime folder, then settings,
        // which can override all of these.
        std::map<std::string, std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text(*variable);
            const std::size_t equals = text.find('=');
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        // An inherited Neovim address could lead the program to the editor of whoever runs the
        // tests. Without display variables its error text goes to standard error, where the tests
        // can read it.
        for (const char* name :
             {"NVIM", "NVIM_LISTEN_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            variables.erase(name);
        }
        variables["XDG_RUNTIME_DIR"] = dir_ / "run";
        for (const auto& [name, value] : settings) {
            variables[name] = value;
        }
        std::vector<std::string> environment;
        for (const auto& [name, value] : variables) {
            environment.push_back(name + "=" + value);
        }
        std::vector<std::string> argv = {EDITORRELAY_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        Finished finished;
        const pid_t child = Spawn(argv, environment, dir_ / cwd, dir_ / "relay.err");
        if (child > 0) {
            finished.status = Await(child, 30s);
        }
        // Read only after Await, when the program has ended. Each run truncates relay.err, so text
        // from an earlier run does not show up here.
        finished.err = ReadFile(dir_ / "relay.err");
        return finished;
    }

    // A Neovim server on address, started in home/.
    std::unique_ptr<NeovimServer> Server(const std::string& address) const {
        // The server's folder differs from the program's, so a relative file name handed on
        // unchanged would be resolved in home/ and miss the file in work/.
        return std::make_unique<NeovimServer>(address, dir_ / "home", dir_ / "nvim.err");
    }

private:
    TempDir dir_;
};

class NeovimEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (FindOnPath("nvim").empty()) {
            // The skip returns from SetUp with server_ still null, and GoogleTest then does not
            // run the test body.
            GTEST_SKIP() << "nvim is not installed";
        }
        server_ = box_.Server(box_.Path("nvim.sock"));
        ASSERT_TRUE(server_->Running());
    }

    Finished Relay(const std::vector<std::string>& args, const std::string& cwd = "work") const {
        return box_.Relay(args, {{"NVIM", box_.Path("nvim.sock")}}, cwd);
    }

    // Members are destroyed in reverse order, so the server is stopped before the sandbox that
    // holds its socket and folders goes away.
    Sandbox box_;
    std::unique_ptr<NeovimServer> server_;
};

TEST_F(NeovimEditorTest, OpensTheFileMovesToTheLineAndFindsTheTextLiterally) {
    const std::string sample = box_.Path("work/sample.txt");
    struct Case {
        std::vector<std::string> before;  // an earlier run that places the cursor
        std::vector<std::string> args;
        std::int64_t line;
        std::int64_t column;
    };
    const Case cases[] = {
        {{}, {sample}, 1, 0},
        {{}, {sample, "2"}, 2, 0},
        {{}, {sample, "2", "a.b"}, 2, 6},
        {{}, {sample, "3", "\\dir"}, 3, 7},
        {{}, {sample, "1", "last"}, 4, 0},
        {{}, {sample, "2", "not there"}, 2, 0},
        {{}, {sample, "99"}, 4, 0},
        {{sample, "2"}, {sample, "0"}, 2, 0},
        {{sample, "3"}, {sample, "abc", "last"}, 3, 0},
        {{}, {"sample.txt", "2", "axb"}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        if (!c.before.empty()) {
            ASSERT_EQ(Relay(c.before).err, "");
        }
        const Finished finished = Relay(c.args);
        EXPECT_EQ(finished.status, 0);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(server_->State(), (EditorState{sample, c.line, c.column}));
    }
}

TEST_F(NeovimEditorTest, MissingFileReportsOpenFailedAndLeavesTheEditorAsItWas) {
    const std::string sample = box_.Path("work/sample.txt");
    ASSERT_EQ(Relay({sample, "2"}).err, "");
    const Finished finished = Relay({box_.Path("work/missing.txt"), "3", "x"});
    // A failed open still exits with 0; only the message tells of it.
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.err, "Error: Open failed\n");
    EXPECT_EQ(server_->State(), (EditorState{sample, 2, 0}));
}

// Even with 'nohidden', the window leaves an edited buffer for the file to open.
TEST_F(NeovimEditorTest, OpensBesideAModifiedBufferAndKeepsItsChanges) {
    ASSERT_EQ(Relay({box_.Path("work/sample.txt"), "1"}).err, "");
    ASSERT_TRUE(server_->Client().Call("nvim_exec_lua",
                                       {"vim.o.hidden = false\n"
                                        "vim.api.nvim_buf_set_lines(0, 0, 1, false, {'edited'})",
                                        RpcValue::Array{}}));
    const std::string other = box_.Write("work/other.txt", "a\nb\n");
    const Finished finished = Relay({other, "2"});
    EXPECT_EQ(finished.err, "");
    EXPECT_EQ(server_->State(), (EditorState{other, 2, 0}));
    // getbufline returns an empty list for a buffer that is no longer loaded, so this fails if the
    // change was dropped. The file on disk still begins with "first line", so a reload would show
    // as well.
    const auto kept = server_->Client().Call("nvim_exec_lua",
                                             {"return vim.fn.getbufline(vim.fn.bufnr(...), 1)[1]",
                                              RpcValue::Array{box_.Path("work/sample.txt")}});
    ASSERT_TRUE(kept && kept->AsString());
    EXPECT_EQ(*kept->AsString(), "edited");
}

TEST_F(NeovimEditorTest, AwkwardFileNamesOpenExactlyThatFile) {
    // Each name holds something that a command line, a shell or Neovim's file name expansion could
    // treat specially. Read as a command, "bar|w pwned.txt" would write pwned.txt into the
    // server's current folder, home/, which the check after the loop looks for.
    const std::string names[] = {
        "with blank.txt", "quote'single.txt", "quote\"double.txt", "bar|w pwned.txt",
        "per%cent.txt",   "hash#1.txt",       "new\nline.txt",     "-leading.txt",
        "+cmd.txt",       "back\\slash.txt",  "*star?.txt",        "$HOME.txt",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(::testing::PrintToString(name));
        const std::string path = box_.Write("work/odd/" + name, "one\ntwo\nfind me\n");
        // Run from work/odd with the bare name, so that a leading "-" or "+" really starts the
        // argument; a full path would hide it.
        const Finished finished = Relay({name, "3", "me"}, "work/odd");
        EXPECT_EQ(finished.status, 0);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(server_->State(), (EditorState{path, 3, 5}));
    }
    EXPECT_FALSE(fs::exists(box_.Path("home/pwned.txt")));
}

TEST_F(NeovimEditorTest, ClientGetsResultsAndErrorsFromTheServer) {
    const auto sum = server_->Client().Call("nvim_eval", {"40 + 2"});
    ASSERT_TRUE(sum && sum->AsInteger());
    EXPECT_EQ(*sum->AsInteger(), 42);
    // An unknown method and an error inside a known one both come back as no value.
    EXPECT_FALSE(server_->Client().Call("nvim_no_such_method", {}).has_value());
    EXPECT_FALSE(server_->Client().Call("nvim_eval", {"no_such_variable"}).has_value());
}

TEST(NeovimEditorAddressTest, AttachesToTheFirstServerThatAnswers) {
    if (FindOnPath("nvim").empty()) {
        GTEST_SKIP() << "nvim is not installed";
    }
    Sandbox box;
    const std::string live = box.Path("live.sock");
    const std::string dead = box.Path("dead.sock");
    const std::string standard = box.Path("run/trovine/editor.sock");
    struct Case {
        std::map<std::string, std::string> settings;
        std::string serverAt;
    };
    // A dead or empty NVIM leads on to NVIM_LISTEN_ADDRESS, and when no variable gives a live
    // server, the address under XDG_RUNTIME_DIR is used. Nothing ever listens on dead.sock.
    const Case cases[] = {
        {{{"NVIM", live}, {"NVIM_LISTEN_ADDRESS", dead}}, live},
        {{{"NVIM", dead}, {"NVIM_LISTEN_ADDRESS", live}}, live},
        {{{"NVIM", ""}, {"NVIM_LISTEN_ADDRESS", live}}, live},
        {{{"NVIM", dead}}, standard},
        {{}, standard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverAt);
        // The server lives for one row only; its destructor frees the address that the next row
        // may use again.
        const auto server = box.Server(c.serverAt);
        ASSERT_TRUE(server->Running());
        const Finished finished = box.Relay({"sample.txt", "2"}, c.settings);
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(server->State(), (EditorState{box.Path("work/sample.txt"), 2, 0}));
    }
}

// With no server answering, EditorRelay starts "nvim-qt -- --listen ADDRESS" from PATH;
// here a stand-in script runs a headless Neovim with those arguments. A socket left at
// the default address by an earlier Neovim must not keep the new one from listening.
TEST(NeovimEditorStartTest, StartsAnEditorAtTheDefaultAddressWhenNoneAnswers) {
    const std::string nvim = FindOnPath("nvim");
    if (nvim.empty()) {
        GTEST_SKIP() << "nvim is not installed";
    }
    Sandbox box;
    const std::string address = box.Path("run/trovine/editor.sock");
    fs::create_directories(box.Path("run/trovine"));
    {
        // bind creates the socket file and close does not remove it, which leaves a path where
        // nobody listens.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, address.c_str(), sizeof(where.sun_path) - 1);
        ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&where), sizeof(where)), 0);
        ::close(stale);
    }
    // The script holds nvim's full path because the program runs with a PATH of bin/ alone. It
    // exits with 2 unless "--" comes first, then drops it and passes on the rest. exec puts nvim
    // in the shell's place, and the redirections keep its output out of relay.err.
    const std::string script =
        box.Write("bin/nvim-qt", "#!/bin/sh\n[ \"$1\" = -- ] || exit 2\nshift\nexec '" + nvim +
                                     "' --headless --clean \"$@\" </dev/null >/dev/null 2>&1\n");
    ::chmod(script.c_str(), 0755);

    const Finished finished = box.Relay({"sample.txt", "2", "axb"}, {{"PATH", box.Path("bin")}});
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.err, "");

    const auto client = RpcClient::Connect(address, 5s);
    ASSERT_NE(client, nullptr);
    // The editor outlives the program that started it and no NeovimServer owns it, so its process
    // id is fetched too, to end it from here.
    const auto state = client->Call("nvim_exec_lua", {"return {vim.api.nvim_buf_get_name(0), "
                                                      "vim.fn.line('.'), vim.fn.col('.'), "
                                                      "vim.fn.getpid()}",
                                                      RpcValue::Array{}});
    ASSERT_TRUE(state && state->AsArray() && state->AsArray()->size() == 4);
    const RpcValue::Array& parts = *state->AsArray();
    ASSERT_TRUE(parts[3].AsInteger());
    ::kill(static_cast<pid_t>(*parts[3].AsInteger()), SIGTERM);
    // Checked after the kill, because a failed ASSERT returns at once and would leave the editor
    // running.
    ASSERT_TRUE(parts[0].AsString() && parts[1].AsInteger() && parts[2].AsInteger());
    EXPECT_EQ(*parts[0].AsString(), box.Path("work/sample.txt"));
    EXPECT_EQ(*parts[1].AsInteger(), 2);
    // col() counts from 1, unlike the 0-based column in EditorState, so "axb" at byte 2 gives 3.
    EXPECT_EQ(*parts[2].AsInteger(), 3);
}

TEST(EditorRelayProgramTest, WithoutFileNameWritesUsageAndExitsWithOne) {
    Sandbox box;
    const Finished finished = box.Relay({});
    EXPECT_EQ(finished.status, 1);
    EXPECT_EQ(finished.err, std::string("usage: ") + EDITORRELAY_PATH +
                                " <filename> [<line> [<text-to-search>]]\n");
}

TEST(EditorRelayProgramTest, NoEditorToStartShowsTheErrorOnStandardError) {
    Sandbox box;
    fs::create_directories(box.Path("empty-bin"));
    const std::string dead = box.Path("dead.sock");
    const Finished finished =
        box.Relay({"sample.txt", "2"}, {{"PATH", box.Path("empty-bin")}, {"NVIM", dead}});
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.err, "EditorRelay Error: Could not start Neovim.\nNo Neovim answered at " +
                                dead + " or " + box.Path("run/trovine/editor.sock") +
                                ".\nNeither nvim-qt nor x-terminal-emulator (to run nvim) could "
                                "be started.\n");
    // Sandbox makes only run/, so the program itself made this folder, and it must be open to its
    // owner alone. The mask drops the file type bits from st_mode.
    struct stat folder {};
    ASSERT_EQ(::stat(box.Path("run/trovine").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// When no editor can be reached, the message says what was tried and how each try
// ended: the addresses asked, then the start that failed.
TEST(NeovimHostTest, FailureTextNamesNeovimAndWhatWasTried) {
    using trovine::testing::ScopedEnvironmentVariable;
    Sandbox box;
    const std::string address = box.Path("run/trovine/editor.sock");
    // This script starts successfully and exits without serving, which separates "started but
    // silent" from "could not be started".
    box.Write("silent-bin/nvim-qt", "#!/bin/sh\nexit 0\n");
    ::chmod(box.Path("silent-bin/nvim-qt").c_str(), 0755);
    fs::create_directories(box.Path("empty-bin"));
    box.Write("file-run/trovine", "not a folder");
    struct Case {
        std::string bin;
        std::string runtime;
        std::string startFailure;
    };
    // In the last row a regular file stands where the address folder should be. PATH is empty of
    // editors there too, yet the folder is the failure reported.
    const Case cases[] = {
        {"empty-bin", "run",
         "Neither nvim-qt nor x-terminal-emulator (to run nvim) could be started."},
        {"silent-bin", "run",
         "Started nvim-qt, but no Neovim answered at " + address + " within 300 ms."},
        {"empty-bin", "file-run",
         "The folder of its address, " + box.Path("file-run/trovine") +
             ", could not be made or is not this user's own."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startFailure);
        const ScopedEnvironmentVariable path("PATH", box.Path(c.bin).c_str());
        const ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", box.Path(c.runtime).c_str());
        const ScopedEnvironmentVariable nvim("NVIM", nullptr);
        const ScopedEnvironmentVariable listen("NVIM_LISTEN_ADDRESS", nullptr);
        // Built after the row's variables are set. The second duration is the wait after a start,
        // which the silent-bin row expects in its message as 300 ms.
        NeovimHost host(1s, 300ms);
        ASSERT_EQ(host.Attach(), nullptr);
        ASSERT_EQ(host.Start(), nullptr);
        // DefaultServerAddress() is called while the row's XDG_RUNTIME_DIR is in force, so the
        // last row expects an address under file-run. Both Neovim variables are unset, which
        // leaves a single address to name.
        EXPECT_EQ(host.FailureText(), "Could not start Neovim.\nNo Neovim answered at " +
                                          DefaultServerAddress() + ".\n" + c.startFailure);
    }
}

}  // namespace
}  // namespace editorrelay
