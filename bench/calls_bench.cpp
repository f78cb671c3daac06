// The call finder over a large real C++ tree (the Boost headers): one request, findCalls
// of a method with many calls, as the "Only Calls" view and `trv calls` make it.
//
// The benchmark first builds a word database of the tree in a temporary folder, the way
// a scan records it. Its first request reads the files into the process-wide file text
// cache and is reported as the counter "first request ms"; the timed iterations are
// later requests, which find the texts cached. Skips when the headers are not installed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "Utils/Message.h"
#include "analysis/EndContextWords.h"
#include "analysis/LanguageScanners.h"
#include "bench/ScratchFolder.h"
#include "index/WordIndex.h"
#include "search/CallFinder.h"

namespace trovine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCorpusRoot = "/usr/include/boost";

// A database of every file under kCorpusRoot, removed when the process ends.
class CorpusDatabase {
public:
    CorpusDatabase() {
        database_ = WordIndex::Open(folder_.path() + "/db/");
        std::error_code error;
        for (fs::recursive_directory_iterator it(kCorpusRoot, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file(error)) {
                Add(it->path().string());
            }
        }
        database_->Save();
    }
    CorpusDatabase(const CorpusDatabase&) = delete;
    CorpusDatabase& operator=(const CorpusDatabase&) = delete;

    WordIndex* database() { return files_ > 0 ? database_.get() : nullptr; }
    std::size_t files() const { return files_; }

private:
    void Add(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        std::map<std::string, CategoryFlags> words;
        try {
            for (auto scanner = createScanner(path, text); scanner->hasToken(); scanner->next()) {
                words[std::string(scanner->word())] |= scanner->flags();
            }
        } catch (const MessageException&) {
            // The words before a tokenizer error count, as in a scan.
        }
        const std::uint16_t number = database_->RegisterFile(path);
        for (const auto& [word, flags] : words) {
            database_->AddItem(word, ItemRecord{number, 1, 0, flags});
        }
        ++files_;
    }

    const bench::ScratchFolder folder_{"trovine-calls-bench"};
    std::unique_ptr<WordIndex> database_;  // closed before its folder goes
    std::size_t files_ = 0;
};

CorpusDatabase& Corpus() {
    static CorpusDatabase corpus;
    return corpus;
}

// One request: a new finder, all calls of word. Gives the number of records; a file
// whose tokenizer fails ends the request early, which the counters show.
int FindCalls(WordDatabase& database, const char* word, bool& failed) {
    DatabaseClassFileLocator locator(database);
    CallFinder finder(database, locator);
    Anything records;
    try {
        finder.findCalls(records, word);
    } catch (const MessageException&) {
        failed = true;
    }
    return records.size();
}

void BM_FindCalls(benchmark::State& state, const char* word) {
    SetEndContextWords({"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    WordIndex* database = Corpus().database();
    if (database == nullptr) {
        state.SkipWithError("the Boost headers are not installed");
        return;
    }
    std::vector<std::string> files;
    database->ListCodeFilesOf(files, word, false);
    bool failed = false;
    const auto start = std::chrono::steady_clock::now();
    const int records = FindCalls(*database, word, failed);
    const std::chrono::duration<double, std::milli> first =
        std::chrono::steady_clock::now() - start;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindCalls(*database, word, failed));
    }
    state.counters["records"] = records;
    state.counters["files with the word"] = static_cast<double>(files.size());
    state.counters["first request ms"] = first.count();
    state.counters["stopped by an error"] = failed ? 1 : 0;
}

BENCHMARK_CAPTURE(BM_FindCalls, push_back, "push_back")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindCalls, swap, "swap")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindCalls, get, "get")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trovine

BENCHMARK_MAIN();
