// ScratchFolder: a new folder in the temporary folder for one benchmark's files, removed
// with everything in it when the object goes. A benchmark without its files measures
// nothing, so a folder that cannot be made ends the program.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "Utils/FileUtil.h"

namespace trovine::bench {

class ScratchFolder {
public:
    // The folder's name starts with prefix.
    explicit ScratchFolder(std::string_view prefix) {
        std::string pattern = TempDirectory() + std::string(prefix) + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror(pattern.c_str());
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, without a trailing "/".
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace trovine::bench
