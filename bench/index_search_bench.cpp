// Filling the main window's index list (IndexSearch::Fill with the default settings:
// 100 words, code, strings and comments) on a saved database: a 1-, 3- and 5-letter
// prefix, the pattern "*_type", which reads the word list until 100 words matched, and
// a pattern that matches nothing, so reads the whole word list (the slowest fill).
//
// The database folder comes from TROVINE_BENCH_DB (default: the Boost database that
// bench/peers.sh builds, /tmp/trovine-bench/trv/db/); without one the benchmarks are
// skipped. The database is only read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchDatabase.h"
#include "index/WordDatabase.h"
#include "view/IndexSearch.h"

namespace trovine {
namespace {

using bench::Database;
using bench::DatabaseFolder;

void BM_FillIndexList(benchmark::State& state, const std::string& text) {
    WordDatabase* database = Database();
    if (database == nullptr) {
        state.SkipWithError(("no database in " + DatabaseFolder()).c_str());
        return;
    }
    IndexSearch search(*database, IndexSearchSettings{});
    for (auto _ : state) {
        search.Fill(text);
        benchmark::DoNotOptimize(search.words().data());
    }
    state.counters["words"] = static_cast<double>(search.words().size());
}
BENCHMARK_CAPTURE(BM_FillIndexList, prefix1, std::string("s"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillIndexList, prefix3, std::string("sha"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillIndexList, prefix5, std::string("share"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillIndexList, pattern, std::string("*_type"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillIndexList, no_match, std::string("*_qzxq_"))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trovine

BENCHMARK_MAIN();
