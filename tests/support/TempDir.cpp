/*
 * Gives tests a directory of their own and, with IsolatedEnvironment, a process whose profile, log
 * and current directory lie inside it. The constructors set this up and the destructors undo it in
 * reverse, which relies on the order of the members: dir_ is built before the variables that point
 * into it and removed after they are restored.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace trovine::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp writes the final name over the X's, so it needs a string it can change.
    std::string pattern = (fs::temp_directory_path() / "trovine-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern + "/";
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken rights away, and a directory without them can't be listed or emptied.
    // The iterator gives a directory before it enters it, so the loop restores its rights in time.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(
             path_, fs::directory_options::skip_permission_denied, ignored)) {
        // Links are left out because changing permissions follows them and could alter a directory
        // outside this one.
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
    const fs::path target = fs::path(path_) / relative;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // Writes by size, so zero bytes, as in UTF-16 text, are kept.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target.string();
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

IsolatedEnvironment::IsolatedEnvironment()
    : configHome_("XDG_CONFIG_HOME", (dir_ / "config").c_str()),
      stateHome_("XDG_STATE_HOME", (dir_ / "state").c_str()) {
    savedWorkingDirectory_ = fs::current_path().string();
    fs::current_path(dir_.path());
}

IsolatedEnvironment::~IsolatedEnvironment() {
    std::error_code ignored;
    // Leaves the directory before dir_, destroyed after this body, removes it.
    fs::current_path(savedWorkingDirectory_, ignored);
}

}  // namespace trovine::testing
