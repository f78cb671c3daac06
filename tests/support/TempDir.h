// TempDir: a fresh directory under the system temporary folder, removed with all its
// contents when the object goes. Tests create their fixture files inside it.
#pragma once

#include <string>

#include "tests/support/ScopedEnvironment.h"

namespace trovine::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory's path, ending with "/".
    const std::string& path() const { return path_; }
    // path() + relative.
    std::string operator/(const std::string& relative) const { return path_ + relative; }

    // Writes bytes to path() + relative, creating the folders on the way.
    std::string Write(const std::string& relative, const std::string& bytes) const;
    // The bytes of path() + relative ("" when missing).
    std::string Read(const std::string& relative) const;

private:
    std::string path_;
};

// Points XDG_CONFIG_HOME (the application profile's home) at "config/", XDG_STATE_HOME
// (where "Trovine/Log.txt" goes) at "state/", and the current directory at a fresh
// TempDir for the scope's life, and restores all three.
class IsolatedEnvironment {
public:
    IsolatedEnvironment();
    ~IsolatedEnvironment();
    const TempDir& dir() const { return dir_; }
    // The text of the log file ("" when there is none).
    std::string LogText() const { return dir_.Read("state/Trovine/Log.txt"); }

private:
    TempDir dir_;
    ScopedEnvironmentVariable configHome_;
    ScopedEnvironmentVariable stateHome_;
    std::string savedWorkingDirectory_;
};

}  // namespace trovine::testing
