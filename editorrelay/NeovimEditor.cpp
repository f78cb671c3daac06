#include "editorrelay/NeovimEditor.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "editorrelay/RpcClient.h"

extern char** environ;

namespace editorrelay {

namespace {

using Clock = std::chrono::steady_clock;

// Each chunk runs inside Neovim with its arguments as values ("..."), so no name or
// text is ever parsed as a command.

// Brings a GUI front end (nvim-qt listens for this notification) to the front.
constexpr const char* kActivate = R"lua(
local activate = ...
if activate then vim.rpcnotify(0, 'Gui', 'Foreground') end
)lua";

// Shows the file in the current window; returns its buffer, or 0 when there is no
// readable file of that name. bufadd takes the name as it is, unlike :edit; ":hide"
// keeps a modified buffer that the window showed loaded instead of refusing to switch.
constexpr const char* kOpen = R"lua(
local name = ...
if vim.fn.filereadable(name) ~= 1 then return 0 end
local buf = vim.fn.bufadd(name)
vim.bo[buf].buflisted = true
vim.cmd('hide buffer ' .. buf)
return buf
)lua";

// Cursor to the start of a line of the buffer's window, at most its last line.
constexpr const char* kGoToLine = R"lua(
local buf, line = ...
local win = vim.fn.bufwinid(buf)
if win == -1 then error('the document is not shown') end
line = math.min(line, vim.api.nvim_buf_line_count(buf))
vim.api.nvim_set_current_win(win)
vim.api.nvim_win_set_cursor(win, {line, 0})
)lua";

// Finds the text literally ("very nomagic", backslashes escaped) from the cursor on,
// a match at the cursor included. An empty text would repeat the last search: skipped.
constexpr const char* kFindText = R"lua(
local buf, text = ...
local win = vim.fn.bufwinid(buf)
if win == -1 then error('the document is not shown') end
if text == '' then return end
vim.api.nvim_set_current_win(win)
vim.fn.search('\\V' .. vim.fn.escape(text, '\\'), 'c')
)lua";

using Client = std::shared_ptr<RpcClient>;

bool ExecLua(RpcClient& client, const char* chunk, RpcValue::Array args) {
    return client.Call("nvim_exec_lua", {chunk, RpcValue(std::move(args))}).has_value();
}

class NeovimSelection : public TextSelection {
public:
    NeovimSelection(Client client, std::int64_t buffer)
        : client_(std::move(client)), buffer_(buffer) {}
    TextSelection* AsTextSelection() override { return this; }
    bool GoToLine(long line) override { return ExecLua(*client_, kGoToLine, {buffer_, line}); }
    bool FindText(const std::string& text) override {
        return ExecLua(*client_, kFindText, {buffer_, text});
    }

private:
    Client client_;
    std::int64_t buffer_;
};

class NeovimDocument : public TextDocument {
public:
    NeovimDocument(Client client, std::int64_t buffer)
        : client_(std::move(client)), buffer_(buffer) {}
    TextDocument* AsTextDocument() override { return this; }
    std::unique_ptr<AutomationObject> GetSelection() override {
        return std::make_unique<NeovimSelection>(client_, buffer_);
    }

private:
    Client client_;
    std::int64_t buffer_;
};

// A relative name is taken from this program's current directory, not Neovim's.
std::string AbsoluteName(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return name;
    }
    std::string directory(4096, '\0');
    if (::getcwd(directory.data(), directory.size()) == nullptr) {
        return name;
    }
    directory.resize(directory.find('\0'));
    return directory + "/" + name;
}

class NeovimDocuments : public Documents {
public:
    explicit NeovimDocuments(Client client) : client_(std::move(client)) {}
    Documents* AsDocuments() override { return this; }
    std::unique_ptr<AutomationObject> Open(const std::string& fileName) override {
        const std::optional<RpcValue> buffer =
            client_->Call("nvim_exec_lua", {kOpen, RpcValue::Array{AbsoluteName(fileName)}});
        if (!buffer || buffer->AsInteger() == nullptr || *buffer->AsInteger() <= 0) {
            return nullptr;
        }
        return std::make_unique<NeovimDocument>(client_, *buffer->AsInteger());
    }

private:
    Client client_;
};

class NeovimApplication : public Application {
public:
    explicit NeovimApplication(Client client) : client_(std::move(client)) {}
    Application* AsApplication() override { return this; }
    // Neovim has no hidden state: visible means the server answers.
    bool PutVisible(bool) override { return client_->Call("nvim_get_mode", {}).has_value(); }
    bool PutActive(bool active) override { return ExecLua(*client_, kActivate, {active}); }
    std::unique_ptr<AutomationObject> GetDocuments() override {
        return std::make_unique<NeovimDocuments>(client_);
    }

private:
    Client client_;
};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string TempDirectory() {
    for (const char* name : {"TMPDIR", "temp", "tmp"}) {
        std::string folder = Environment(name);
        if (!folder.empty()) {
            return folder.back() == '/' ? folder : folder + "/";
        }
    }
    return "/tmp/";
}

std::string ParentFolder(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// Creates the default address's folder (mode 0700) when missing. It must be a real
// folder of this user: in a shared temporary folder someone else could have made it.
bool PrepareOwnFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid();
}

// "a", "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += i == 0 ? "" : i + 1 == items.size() ? " or " : ", ";
        text += items[i];
    }
    return text;
}

// Starts a program found on PATH, in its own session so that it outlives this one.
bool Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int result = ::posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return result == 0;
}

// The editor of a connected server, when it answers a call.
std::unique_ptr<AutomationObject> IfAnswering(std::shared_ptr<RpcClient> client) {
    if (client == nullptr || !client->Call("nvim_get_mode", {})) {
        return nullptr;
    }
    return std::make_unique<NeovimApplication>(std::move(client));
}

}  // namespace

std::string DefaultServerAddress() {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (!runtime.empty()) {
        return runtime + "/trovine/editor.sock";
    }
    return TempDirectory() + "trovine-" + std::to_string(::getuid()) + "/editor.sock";
}

std::vector<std::string> ServerAddresses() {
    std::vector<std::string> addresses;
    for (const char* name : {"NVIM", "NVIM_LISTEN_ADDRESS"}) {
        std::string address = Environment(name);
        if (!address.empty()) {
            addresses.push_back(std::move(address));
        }
    }
    addresses.push_back(DefaultServerAddress());
    return addresses;
}

NeovimHost::NeovimHost(std::chrono::milliseconds callTimeout,
                       std::chrono::milliseconds startTimeout)
    : callTimeout_(callTimeout), startTimeout_(startTimeout) {}

std::unique_ptr<AutomationObject> NeovimHost::AttachTo(const std::string& address) const {
    return IfAnswering(RpcClient::Connect(address, callTimeout_));
}

std::unique_ptr<AutomationObject> NeovimHost::Attach() {
    const std::vector<std::string> addresses = ServerAddresses();
    for (const std::string& address : addresses) {
        if (auto editor = AttachTo(address)) {
            attachFailure_.clear();
            return editor;
        }
    }
    attachFailure_ = "No Neovim answered at " + Alternatives(addresses) + ".";
    return nullptr;
}

std::unique_ptr<AutomationObject> NeovimHost::Start() {
    startFailure_.clear();
    const std::string address = DefaultServerAddress();
    const std::string folder = ParentFolder(address);
    if (!PrepareOwnFolder(folder)) {
        startFailure_ = "The folder of its address, " + folder +
                        ", could not be made or is not this user's own.";
        return nullptr;
    }
    // Something listening there (a Neovim started meanwhile, or a busy one) is used
    // if it answers, and its address is never taken away.
    if (auto client = RpcClient::Connect(address, callTimeout_)) {
        auto editor = IfAnswering(std::move(client));
        if (editor == nullptr) {
            startFailure_ = "A program listens at " + address + " but does not answer.";
        }
        return editor;
    }
    // A socket nobody listens on, left by a Neovim that did not end cleanly, would keep
    // the new one from listening.
    struct stat status {};
    if (::lstat(address.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
        ::unlink(address.c_str());
    }
    std::string started = "nvim-qt";
    if (!Spawn({"nvim-qt", "--", "--listen", address})) {
        started = "nvim in x-terminal-emulator";
        if (!Spawn({"x-terminal-emulator", "-e", "nvim", "--listen", address})) {
            startFailure_ =
                "Neither nvim-qt nor x-terminal-emulator (to run nvim) could be started.";
            return nullptr;
        }
    }
    const Clock::time_point deadline = Clock::now() + startTimeout_;
    while (Clock::now() < deadline) {
        if (auto editor = AttachTo(address)) {
            return editor;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    startFailure_ = "Started " + started + ", but no Neovim answered at " + address + " within " +
                    std::to_string(startTimeout_.count()) + " ms.";
    return nullptr;
}

std::string NeovimHost::FailureText() const {
    std::string text = "Could not start Neovim.";
    for (const std::string* line : {&attachFailure_, &startFailure_}) {
        if (!line->empty()) {
            text += "\n" + *line;
        }
    }
    return text;
}

}  // namespace editorrelay
