// Benchmarks of the scan driver over a generated C++ tree (2,000 files of about 8 KB in
// 40 folders): a full scan with 0, 1 and 2 worker threads, and a changed-files rescan
// that finds nothing changed. The tree is in the page cache after the first run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/LanguageScanners.h"
#include "index/WordIndex.h"
#include "scan/ScanDriver.h"

namespace trovine {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;
constexpr int kFolders = 40;

// A generated source tree and a database folder, removed at the end.
class Corpus {
public:
    Corpus() {
        std::string pattern = (fs::temp_directory_path() / "trovine-scan-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        root_ = pattern;
        unsigned seed = 1;
        for (int f = 0; f < kFiles; ++f) {
            const fs::path folder = fs::path(root_) / "src" / ("d" + std::to_string(f % kFolders));
            fs::create_directories(folder);
            std::ofstream out(folder / ("f" + std::to_string(f) + ".cpp"));
            out << "// File " << f << ": generated for the scan benchmark\n#include <vector>\n";
            for (int fn = 0; fn < 40; ++fn) {
                seed = seed * 1103515245 + 12345;
                out << "int function_" << seed % 5000 << "(int value_type, const char* s) {\n"
                    << "    return value_type + helper_" << seed % 300 << "(\"text " << fn
                    << "\"); /* note */\n}\n";
            }
        }
    }
    ~Corpus() { fs::remove_all(root_); }
    std::string Source() const { return root_ + "/src"; }
    std::string Database(const std::string& name) const { return root_ + "/" + name + "/"; }

private:
    std::string root_;
};

const Corpus& SharedCorpus() {
    static const Corpus corpus;
    return corpus;
}

void BM_FullScan(benchmark::State& state) {
    const Corpus& corpus = SharedCorpus();
    ScanDriver driver(createScanner, static_cast<unsigned>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(corpus.Database("full"));
        auto index = WordIndex::Open(corpus.Database("full"));
        state.ResumeTiming();
        driver.ScanDirectories(*index, corpus.Source(), "*.cpp");
        index->Save();
        benchmark::DoNotOptimize(index->WordCount());
    }
}
BENCHMARK(BM_FullScan)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RescanNothingChanged(benchmark::State& state) {
    const Corpus& corpus = SharedCorpus();
    ScanDriver driver(createScanner, ScanDriver::DefaultWorkerThreads());
    fs::remove_all(corpus.Database("changed"));
    auto index = WordIndex::Open(corpus.Database("changed"));
    driver.ScanDirectories(*index, corpus.Source(), "*.cpp");
    index->Save();
    for (auto _ : state) {
        driver.ScanDirectories(*index, corpus.Source(), "*.cpp");
        index->Save();
    }
}
BENCHMARK(BM_RescanNothingChanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trovine

BENCHMARK_MAIN();
