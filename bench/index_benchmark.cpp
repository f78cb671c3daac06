// Benchmarks of the word index: filling and saving a large database, a prefix lookup
// on a large word list, and listing a word with many items.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ScratchFolder.h"
#include "index/WordIndex.h"

namespace trovine {
namespace {

// A database folder inside a scratch folder.
class ScratchDatabase {
public:
    const std::string& path() const { return path_; }

private:
    const bench::ScratchFolder folder_{"trovine-bench"};
    const std::string path_ = folder_.path() + "/db/";
};

std::string WordName(std::uint32_t n) {
    return "Word" + std::to_string(n * 7919u % 1000003u) + "_x";
}

// Saves a database of 1,000,000 words, one item each, in folder.
void SaveMillionWordDatabase(const std::string& folder) {
    auto db = WordIndex::Open(folder);
    const std::uint16_t file = db->RegisterFile("a.cpp");
    for (std::uint32_t w = 0; w < 1000000; ++w) {
        db->AddItem(WordName(w), ItemRecord{file, 1, 0, 0x81});
    }
}

// 5,000,000 items over 500,000 words and 20,000 files (250 words per file), then Save.
void BM_AddItemsAndSave(benchmark::State& state) {
    constexpr std::uint32_t kFiles = 20000;
    constexpr std::uint32_t kWords = 500000;
    constexpr std::uint32_t kWordsPerFile = 250;
    std::vector<std::string> words;
    for (std::uint32_t w = 0; w < kWords; ++w) {
        words.push_back(WordName(w));
    }
    for (auto _ : state) {
        ScratchDatabase folder;
        auto db = WordIndex::Open(folder.path());
        for (std::uint32_t f = 0; f < kFiles; ++f) {
            const std::uint16_t file = db->RegisterFile("src/file" + std::to_string(f) + ".cpp");
            for (std::uint32_t j = 0; j < kWordsPerFile; ++j) {
                const std::uint32_t w = (f * kWordsPerFile + j * 2003u) % kWords;
                db->AddItem(words[w], ItemRecord{file, 1, 0, (w % 5 == 0) ? 0x1001u : 0x81u});
            }
        }
        db->Save();
        benchmark::DoNotOptimize(db->WordCount());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFiles * kWordsPerFile);
}
BENCHMARK(BM_AddItemsAndSave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// StartWordEnumeration with a prefix plus 100 NextWord on a word list of 1,000,000 words.
void BM_PrefixEnumeration(benchmark::State& state) {
    ScratchDatabase folder;
    SaveMillionWordDatabase(folder.path());
    auto db = WordIndex::Open(folder.path());
    std::uint32_t n = 0;
    for (auto _ : state) {
        const std::string prefix = "word" + std::to_string((n++ * 104729u) % 1000003u).substr(0, 4);
        db->StartWordEnumeration(prefix, 7);
        std::string word;
        for (int i = 0; i < 100 && db->NextWord(word); ++i) {
            benchmark::DoNotOptimize(word.data());
        }
    }
}
BENCHMARK(BM_PrefixEnumeration)->Unit(benchmark::kMicrosecond)->Repetitions(3);

// ListItems of a word with 20,000 items (one per file).
void BM_ListItems(benchmark::State& state) {
    ScratchDatabase folder;
    {
        auto db = WordIndex::Open(folder.path());
        for (std::uint32_t f = 0; f < 20000; ++f) {
            db->AddItem(
                "Popular",
                ItemRecord{db->RegisterFile("src/f" + std::to_string(f) + ".cpp"), 1, 0, 0x81});
        }
    }
    auto db = WordIndex::Open(folder.path());
    for (auto _ : state) {
        auto list = db->ListCodeItemsOf("Popular", false);
        benchmark::DoNotOptimize(list->data());
    }
}
BENCHMARK(BM_ListItems)->Unit(benchmark::kMicrosecond)->Repetitions(3);

// Opening a saved database of 1,000,000 words (the cost every query pays).
void BM_OpenDatabase(benchmark::State& state) {
    ScratchDatabase folder;
    SaveMillionWordDatabase(folder.path());
    for (auto _ : state) {
        auto db = WordIndex::Open(folder.path());
        benchmark::DoNotOptimize(db->WordCount());
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
}  // namespace trovine

BENCHMARK_MAIN();
