// Benchmarks of the scan driver over a generated C++ tree (2,000 files of about 8 KB in
// 40 folders): a full scan with 0, 1 and 2 worker threads, and a changed-files rescan
// that finds nothing changed. And the directory walk alone over a tree of 1,110 folders
// holding 12,000 empty files, with 0, 1 and 2 listing threads. The trees are in the page
// cache after the first run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/LanguageScanners.h"
#include "bench/ScratchFolder.h"
#include "index/WordIndex.h"
#include "scan/DirectoryWalker.h"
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
        unsigned seed = 1;
        for (int f = 0; f < kFiles; ++f) {
            const fs::path folder =
                fs::path(folder_.path()) / "src" / ("d" + std::to_string(f % kFolders));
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
    std::string Source() const { return folder_.path() + "/src"; }
    std::string Database(const std::string& name) const {
        return folder_.path() + "/" + name + "/";
    }

private:
    const bench::ScratchFolder folder_{"trovine-scan-bench"};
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

// Ten folders of ten folders of ten folders under one root; every folder of the last
// level holds ten headers and two text files, so two files in twelve are not selected.
class FolderTree {
public:
    FolderTree() : root_(SharedCorpus().Database("walk")) {
        for (int a = 0; a < 10; ++a) {
            for (int b = 0; b < 10; ++b) {
                for (int c = 0; c < 10; ++c) {
                    const fs::path folder = fs::path(root_) / std::to_string(a) /
                                            std::to_string(b) / ("folder" + std::to_string(c));
                    fs::create_directories(folder);
                    for (int f = 0; f < 12; ++f) {
                        std::ofstream(folder /
                                      ("file_" + std::to_string(f) + (f < 10 ? ".hpp" : ".txt")));
                    }
                }
            }
        }
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

class CountingWalker final : public DirectoryWalker {
public:
    using DirectoryWalker::DirectoryWalker;
    std::size_t files = 0;

protected:
    int VisitFile(const std::string&, const DirectoryEntry&) override {
        ++files;
        return 0;
    }
};

void BM_Walk(benchmark::State& state) {
    static const FolderTree tree;
    for (auto _ : state) {
        CountingWalker walker(static_cast<unsigned>(state.range(0)));
        walker.Walk(tree.Root(), "*.hpp;*.h;*.cpp");
        benchmark::DoNotOptimize(walker.files);
    }
}
BENCHMARK(BM_Walk)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace trovine

BENCHMARK_MAIN();
