/*
 * Turns a configured command line into a running program. SplitCommandLine cuts the text into
 * arguments, LocateProgram settles which file a relative name means, and StartProgram spawns it
 * with clean signal settings and collects its exit in the background. The functions share no
 * state, so a caller passes the result of one to the next.
 */
#include "platform/ProcessLaunch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

// POSIX leaves this declaration to the program; StartProgram hands the variable on so that the
// child inherits the environment.
extern char** environ;

namespace trovine {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The spawn attributes that give the child a clean signal state: the GUI's blocked or
// ignored signals are not the editor's business.
class CleanSignalState {
public:
    // Blocked and ignored signals survive an exec, so the mask is set to empty and the full signal
    // set is reset to default actions. The two flags are needed for the spawn to apply these
    // attributes.
    CleanSignalState() {
        ::posix_spawnattr_init(&attributes_);
        sigset_t signals;
        sigemptyset(&signals);
        ::posix_spawnattr_setsigmask(&attributes_, &signals);
        sigfillset(&signals);
        ::posix_spawnattr_setsigdefault(&attributes_, &signals);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~CleanSignalState() { ::posix_spawnattr_destroy(&attributes_); }
    CleanSignalState(const CleanSignalState&) = delete;
    CleanSignalState& operator=(const CleanSignalState&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

}  // namespace

std::vector<CommandLineArgument> SplitCommandLine(std::string_view text) {
    std::vector<CommandLineArgument> arguments;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
        }
        if (i == text.size()) {
            return arguments;
        }
        CommandLineArgument argument;
        bool grouping = false;
        // Blanks end an argument only outside quotes, and quoted and plain pieces join: a"b c"d is
        // the one argument "ab cd". An unclosed quote runs to the end of the text, and "" yields
        // an empty argument marked as quoted.
        while (i < text.size() && (grouping || !IsBlank(text[i]))) {
            if (text[i] == '\\') {
                std::size_t end = i;
                while (end < text.size() && text[end] == '\\') {
                    ++end;
                }
                const std::size_t count = end - i;
                // Backslashes are special just before a quote, where each pair gives one and an
                // odd one makes the quote literal: three and a quote give \" as text, two give one
                // backslash and toggle grouping. Elsewhere they stay as written, so C:\x is
                // unchanged.
                if (end < text.size() && text[end] == '"') {
                    argument.text.append(count / 2, '\\');
                    if (count % 2 != 0) {
                        argument.text += '"';
                    } else {
                        grouping = !grouping;
                        argument.quoted = true;
                    }
                    i = end + 1;
                } else {
                    argument.text.append(count, '\\');
                    i = end;
                }
            } else if (text[i] == '"') {
                grouping = !grouping;
                argument.quoted = true;
                ++i;
            } else {
                argument.text += text[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
}

bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    // Folders can carry the execute bit too, hence the regular file test. AT_EACCESS checks with
    // the effective ids, the ones an exec goes by.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string LocateProgram(const std::string& path, const std::string& ownFolder) {
    if (path.empty() || path.front() == '/') {
        return path;
    }
    if (IsExecutableFile(path)) {
        // "./" keeps a bare name from being searched along PATH.
        return path.find('/') == std::string::npos ? "./" + path : path;
    }
    // The two are joined as they stand, so ownFolder must end with "/".
    if (!ownFolder.empty() && IsExecutableFile(ownFolder + path)) {
        return ownFolder + path;
    }
    // Nothing matched: a bare name is left for posix_spawnp to look up along PATH.
    return path;
}

int StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // Two extra places hold the program name and the closing null pointer. The entries point into
    // the caller's strings, which outlive the spawn call.
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const CleanSignalState attributes;
    pid_t child = 0;
    // posix_spawnp returns the error number itself rather than setting errno, and this function
    // passes it on, with 0 for success.
    const int error =
        ::posix_spawnp(&child, program.c_str(), nullptr, attributes.get(), argv.data(), environ);
    if (error != 0) {
        return error;
    }
    // The program runs on its own; its end is collected here so that it leaves no
    // zombie, and its exit status is not looked at.
    std::thread([child] {
        int status = 0;
        // An interrupted wait is repeated; otherwise the child could be left uncollected.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

}  // namespace trovine
