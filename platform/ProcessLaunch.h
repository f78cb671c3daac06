// ProcessLaunch: starting an outside program with a list of arguments, never through a
// shell, and splitting a Windows-style command line into such arguments. The caller
// builds the arguments; whatever bytes they hold reach the program's argv unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trovine {

// One argument of a split command line; quoted tells whether a double quote grouped
// part of it (an empty quoted argument, "", is still an argument).
struct CommandLineArgument {
    std::string text;
    bool quoted = false;
    bool operator==(const CommandLineArgument&) const = default;
};

// Splits text into arguments by the rules of the Windows C run-time: blanks and tabs
// separate arguments outside double quotes; a double quote toggles grouping and is
// dropped; 2n backslashes before a double quote give n backslashes and the quote
// toggles grouping, 2n+1 give n backslashes and a literal quote; other backslashes
// are literal.
std::vector<CommandLineArgument> SplitCommandLine(std::string_view text);

// The program to start for path. An absolute path is kept. A relative one is looked up
// in the current directory, then in ownFolder (the running program's folder, ending
// with "/"); the first that names an executable file is returned. When neither does, a
// path without "/" is returned as it is, for the search along PATH, and any other path
// as it is too (it will fail to start).
std::string LocateProgram(const std::string& path, const std::string& ownFolder);

// True when path names an executable regular file.
bool IsExecutableFile(const std::string& path);

// Starts program (searched along PATH when it holds no "/") with the arguments that
// follow argv[0] (argv[0] is program), the environment of this process, an empty
// signal mask and default signal handling. Does not wait for the program: a detached
// thread waits for its end, so that no finished child is left as a zombie. Returns 0,
// or the errno value of the failed start (a missing or not executable program).
int StartProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace trovine
