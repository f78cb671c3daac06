/*
 * Settles which folder a database lives in, then makes sure the master file for that folder
 * exists. An argument is normalized first and only then tested against the disk, because that test
 * decides whether it is read as a folder or as a master file name.
 */
#include "app/DatabaseLocation.h"

#include <fcntl.h>

#include "Utils/FileUtil.h"
#include "platform/File.h"

namespace trovine {
namespace {

constexpr std::string_view kMasterExtension = ".trv";

bool EndsWithMasterExtension(std::string_view path) {
    if (path.size() < kMasterExtension.size()) {
        return false;
    }
    const std::string_view tail = path.substr(path.size() - kMasterExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kMasterExtension[i]) {
            return false;
        }
    }
    return true;
}

std::string FolderFromArgument(const std::string& argument) {
    std::string path = NormalizePath(argument);
    if (path.empty() || path.front() != '/') {
        path.insert(0, "./");
    }
    // Tested before the extension is cut, so an existing directory whose own name ends in ".trv"
    // is kept whole. Otherwise "/data/notes.TRV" becomes "/data/notes" and then "/data/notes/".
    if (!IsDirectory(path)) {
        // A master file name: its folder is the same name without ".trv".
        if (EndsWithMasterExtension(path)) {
            path.resize(path.size() - kMasterExtension.size());
        }
        AppendSlash(path);
    }
    return path;
}

void EnsureMasterFile(const std::string& folder) {
    File master;
    // Without O_TRUNC, a master file that already exists keeps its contents.
    OpenOrRaise(master, MasterFilePath(folder), O_RDONLY | O_CREAT);
}

}  // namespace

std::string ResolveDatabasePath(const std::optional<std::string>& argument) {
    const std::string folder =
        (argument && !argument->empty()) ? FolderFromArgument(*argument) : TempDirectory() + "SymDB/";
    EnsureMasterFile(folder);
    return folder;
}

}  // namespace trovine
