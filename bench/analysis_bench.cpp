// Throughput of the word walk over a large real C++ tree (the Boost headers) and over one
// synthetic 50 MB line. Each benchmark reports bytes/s; the Boost benchmarks skip when
// the headers are not installed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Utils/Message.h"
#include "analysis/EndContextWords.h"
#include "analysis/LanguageScanners.h"

namespace trovine {
namespace {

constexpr const char* kCorpusRoot = "/usr/include/boost";

// The file texts are held in memory, so the timed loops measure scanning and not disk reads. The
// field bytes is the sum of their sizes, the amount one full pass covers.
struct Corpus {
    std::vector<std::string> files;
    std::size_t bytes = 0;
};

const Corpus& BoostCorpus() {
    // Loaded on the first call and shared by the later benchmarks. A missing root sets error, the
    // loop does not start, and the empty list makes OverCorpus skip.
    static const Corpus corpus = [] {
        Corpus loaded;
        std::error_code error;
        // The error_code overloads report a failed step instead of throwing; the walk then ends
        // with the files read so far.
        for (std::filesystem::recursive_directory_iterator it(kCorpusRoot, error), end;
             !error && it != end; it.increment(error)) {
            if (!it->is_regular_file(error)) {
                continue;
            }
            std::ifstream in(it->path(), std::ios::binary);
            std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // The size is taken before the move, which may leave text empty.
            loaded.bytes += text.size();
            loaded.files.push_back(std::move(text));
        }
        return loaded;
    }();
    return corpus;
}

// Walks every word with its flags and line, as the scan driver does.
std::size_t WalkWords(SourceScanner& scanner) {
    std::size_t words = 0;
    for (; scanner.hasToken(); scanner.next()) {
        // DoNotOptimize keeps the compiler from dropping these calls, whose results are not
        // otherwise used.
        benchmark::DoNotOptimize(scanner.tokenEnd());
        benchmark::DoNotOptimize(scanner.flags());
        benchmark::DoNotOptimize(scanner.line());
        ++words;
    }
    return words;
}

// Calls walk once per file in each iteration; walk takes the file's text and returns its number of
// words.
template <class Walk>
void OverCorpus(benchmark::State& state, Walk walk) {
    SetEndContextWords({"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    const Corpus& corpus = BoostCorpus();
    if (corpus.files.empty()) {
        state.SkipWithError("the Boost headers are not installed");
        return;
    }
    std::size_t words = 0;
    std::size_t failures = 0;
    for (auto _ : state) {
        for (const std::string& text : corpus.files) {
            try {
                // A walk that throws adds nothing to words, although the byte count below includes
                // its file in full. The counter "failed files" shows how many files this concerns.
                words += walk(text);
            } catch (const MessageException&) {
                ++failures;
            }
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.bytes));
    state.counters["files"] = static_cast<double>(corpus.files.size());
    // The count runs over all iterations, and kIsRate divides it by the elapsed time.
    state.counters["words/s"] =
        benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
    // Failures add up over the iterations, so 30 failures in 10 iterations are reported as 3
    // files.
    state.counters["failed files"] = static_cast<double>(failures) / state.iterations();
}

void BM_CppScanner(benchmark::State& state) {
    OverCorpus(state, [](const std::string& text) {
        // A new scanner is made for each file, so its construction is part of the measured time.
        CppScanner scanner(text.data(), text.data() + text.size());
        return WalkWords(scanner);
    });
}

// Uses the same files and walk as BM_CppScanner with only the scanner exchanged, so the two rates
// compare directly.
void BM_TextScanner(benchmark::State& state) {
    OverCorpus(state, [](const std::string& text) {
        TextScanner scanner(text.data(), text.data() + text.size(), FlagCode | FlagLevel0);
        return WalkWords(scanner);
    });
}

// Every token with its flags: the cost of lexing and context tracking without the words
// inside literals and comments.
void BM_CppTokenStream(benchmark::State& state) {
    OverCorpus(state, [](const std::string& text) {
        CppTokenStream stream(text.data(), text.data() + text.size());
        return WalkWords(stream);
    });
}

void BM_CppScannerOneLongLine(benchmark::State& state) {
    std::string text;
    const std::string unit = "value_1 = other(0x1F, \"text\") + /* c */ 42; ";
    // The unit has 44 characters and no line break, so the text stays one line and ends at
    // 52,428,816 bytes, just past the limit of 52,428,800.
    while (text.size() < (50u << 20)) {
        text += unit;
    }
    // This benchmark does not go through OverCorpus, so it sets the end-context words itself.
    SetEndContextWords({"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    for (auto _ : state) {
        CppScanner scanner(text.data(), text.data() + text.size());
        benchmark::DoNotOptimize(WalkWords(scanner));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_CppScanner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextScanner)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CppTokenStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CppScannerOneLongLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trovine

BENCHMARK_MAIN();
