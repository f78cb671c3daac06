// The item list's model on a saved database: listing "value_type" into the file view
// with AutoExpand (its files capped at "AutoExpandLimit", 50, so every one is read and
// scanned again), the logical view of the same files, the calls view of "push_back",
// and Next stepping once round 1,000 occurrence lines. Each iteration starts from the
// database's listing, as the window's rebuild does.
//
// The database folder comes from TROVINE_BENCH_DB (default: the Boost database that
// bench/peers.sh builds, /tmp/trovine-bench/trv/db/); without one the database
// benchmarks are skipped. The database is only read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/LanguageScanners.h"
#include "bench/BenchDatabase.h"
#include "index/WordDatabase.h"
#include "search/Search.h"
#include "view/ItemList.h"

namespace trovine {
namespace {

constexpr std::size_t kAutoExpandLimit = 50;

using bench::Database;
using bench::DatabaseFolder;

// The files of word, at most AutoExpandLimit of them.
std::vector<std::string> CappedFiles(WordDatabase& database, const ItemListModel& model,
                                     const std::string& word) {
    std::vector<std::string> files =
        FileList(database, word, model.options().mask, model.options().wildcards);
    if (files.size() > kAutoExpandLimit) {
        files.resize(kAutoExpandLimit);
    }
    return files;
}

enum class View { kFile, kLogical };

void BM_ListWord(benchmark::State& state, View view) {
    WordDatabase* database = Database();
    if (database == nullptr) {
        state.SkipWithError(("no database in " + DatabaseFolder()).c_str());
        return;
    }
    const std::string word = "value_type";
    DatabaseCallLookup calls(*database);
    ItemListModel model(*database, createScanner, calls);
    model.options().autoExpandLimit = static_cast<int>(kAutoExpandLimit);
    model.options().expandThreads = static_cast<unsigned>(state.range(0));
    std::size_t files = 0;
    for (auto _ : state) {
        const std::vector<std::string> capped = CappedFiles(*database, model, word);
        files = capped.size();
        const bool sound = view == View::kFile ? model.FillFileView(word, capped)
                                               : model.BuildLogicalView(word, capped);
        benchmark::DoNotOptimize(sound);
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["lines"] = static_cast<double>(model.lines().size());
}
BENCHMARK_CAPTURE(BM_ListWord, file_view, View::kFile)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListWord, logical_view, View::kLogical)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond);

// Forwards to the database's lookup and adds up the time each question takes.
class TimedCalls final : public CallLookup {
public:
    explicit TimedCalls(WordDatabase& database) : calls_(database) {}
    Anything findCalls(std::string_view word) override {
        const Stopwatch watch(findSeconds);
        return calls_.findCalls(word);
    }
    ClassLocation locateClassDefinition(std::string_view className) override {
        const Stopwatch watch(locateSeconds);
        ++classes;
        return calls_.locateClassDefinition(className);
    }
    void Clear() {
        findSeconds = 0;
        locateSeconds = 0;
        classes = 0;
    }
    double findSeconds = 0;
    double locateSeconds = 0;
    int classes = 0;

private:
    struct Stopwatch {
        explicit Stopwatch(double& sum) : total(sum) {}
        ~Stopwatch() {
            total +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        double& total;
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    };
    DatabaseCallLookup calls_;
};

// The first request of a process reads every file into the call finder's text cache
// and finds their top-level declarations; later ones, the files unchanged, find both
// made (in the window, the next calls view). "first" must run first in its process;
// "again" makes one untimed request before it measures. The counters split the time
// between findCalls and the receivers' class lookups (per request, wall clock).
void BM_CallsView(benchmark::State& state, bool again) {
    WordDatabase* database = Database();
    if (database == nullptr) {
        state.SkipWithError(("no database in " + DatabaseFolder()).c_str());
        return;
    }
    TimedCalls calls(*database);
    ItemListModel model(*database, createScanner, calls);
    if (again) {
        benchmark::DoNotOptimize(model.BuildCallsView("push_back"));
        calls.Clear();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.BuildCallsView("push_back"));
    }
    const double requests = static_cast<double>(state.iterations());
    state.counters["lines"] = static_cast<double>(model.lines().size());
    state.counters["receivers"] = calls.classes / requests;
    state.counters["findCalls ms"] = calls.findSeconds * 1000 / requests;
    state.counters["locate ms"] = calls.locateSeconds * 1000 / requests;
}
BENCHMARK_CAPTURE(BM_CallsView, first, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CallsView, again, true)->Iterations(3)->Unit(benchmark::kMillisecond);

// 100 files with 10 occurrences each, half of them inside a context: Next steps once
// round all 1,000.
void BM_NextRound(benchmark::State& state) {
    constexpr int kFiles = 100;
    constexpr int kPerFile = 10;
    ItemLines lines;
    for (int f = 0; f < kFiles; ++f) {
        const std::string path = "/src/file" + std::to_string(f) + ".cpp";
        lines.push_back(ExpandedHeaderLine(path));
        for (int n = 0; n < kPerFile; ++n) {
            if (n == kPerFile / 2) {
                lines.push_back(ContextLine("void f()", path, n + 1));
            }
            lines.push_back(OccurrenceLine("value_type x;", path, n + 1, false));
        }
    }
    WordDatabase* database = Database();
    if (database == nullptr) {
        state.SkipWithError(("no database in " + DatabaseFolder()).c_str());
        return;
    }
    DatabaseCallLookup calls(*database);
    ItemListModel model(*database, createScanner, calls);
    model.SetLines(std::move(lines));
    const bool globalsFirst = state.range(0) != 0;
    (void)model.SetGlobalsFirst(globalsFirst);
    model.Select(0);
    for (auto _ : state) {
        for (int step = 0; step < kFiles * kPerFile; ++step) {
            benchmark::DoNotOptimize(model.Next());
        }
    }
}
BENCHMARK(BM_NextRound)->Arg(0)->Arg(1)->ArgName("globals_first")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trovine

BENCHMARK_MAIN();
