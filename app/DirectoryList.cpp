/*
 * Turns directories given by the user into entries of a database's directory list, cleaning each
 * path before checking it, and joins them.
 */
#include "app/DirectoryList.h"

#include <filesystem>

#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "index/WordIndex.h"

namespace trovine {

std::string DirectoryListEntry(const std::string& argument) {
    std::filesystem::path path(ToForwardSlashes(argument));
    if (!path.is_absolute()) {
        path = std::filesystem::current_path() / path;
    }
    std::string directory = path.lexically_normal().string();
    // The size test keeps the root "/" from becoming empty; "/data/a/../b/" ends up as "/data/b".
    while (directory.size() > 1 && directory.back() == '/') {
        directory.pop_back();
    }
    // Checked on the finished absolute path, so a separator that came in with the current folder
    // is caught too.
    if (directory.find_first_of(";,") != std::string::npos) {
        RaiseMessage(
            FormatText("The directory '%s' cannot be indexed: a directory list "
                       "separates its entries with ';' and ','.",
                       directory.c_str()));
    }
    RequireSettingText(directory);
    if (!IsDirectory(directory)) {
        RaiseMessage(FormatText("'%s' is not a directory.", directory.c_str()));
    }
    return directory;
}

std::string DirectoryList(const std::vector<std::string>& arguments) {
    std::string list;
    for (const std::string& argument : arguments) {
        list += (list.empty() ? "" : ";") + DirectoryListEntry(argument);
    }
    return list;
}

}  // namespace trovine
