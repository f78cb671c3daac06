// The saved database that the window benchmarks read: the folder in TROVINE_BENCH_DB,
// by default the Boost database that bench/peers.sh builds (/tmp/trovine-bench/trv/db/).
// It is opened once and only read; without one the benchmarks skip themselves.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "index/WordDatabase.h"

namespace trovine::bench {

inline std::string DatabaseFolder() {
    const char* folder = std::getenv("TROVINE_BENCH_DB");
    std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp/trovine-bench/trv/db";
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

// The database, opened once for all benchmarks; null when the folder holds none (it
// is not created: opening a missing database would make an empty one).
inline WordDatabase* Database() {
    static const std::unique_ptr<WordDatabase> database = [] {
        const std::string folder = DatabaseFolder();
        std::error_code error;
        return std::filesystem::is_regular_file(folder + "Symbols.Idx", error)
                   ? OpenWordDatabase(folder)
                   : nullptr;
    }();
    return database.get();
}

}  // namespace trovine::bench
