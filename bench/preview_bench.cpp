// One preview of a 2 MB source file, the part that is not drawing: loading it into a
// PreviewDocument (read, encoding check, line-end conversion), as "Show in preview"
// does before the widget takes the text. Three files: UTF-8 with LF line ends, the same
// with CRLF, and Latin-1 with CRLF (one byte above 0x7F per line, so the text is
// converted). Also the save of a one-line edit in
// the CRLF file, which writes the whole file and flushes it to disk.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/ScratchFolder.h"
#include "view/PreviewDocument.h"

namespace trovine {
namespace {

constexpr std::size_t kFileSize = 2 << 20;

// Source-like lines up to kFileSize bytes, with the given line end; latin1 puts an
// e-acute byte (E9) into each comment.
std::string SourceText(std::string_view lineEnd, bool latin1) {
    std::string text;
    for (int i = 0; text.size() < kFileSize; ++i) {
        text += "    result += compute_value(items[" + std::to_string(i) + "], offset);  // ";
        text += latin1 ? "r\xE9sultat" : "result";
        text += lineEnd;
    }
    return text;
}

// A file in a temporary folder, removed when the benchmark ends.
class BenchFile {
public:
    explicit BenchFile(const std::string& bytes) : path_(folder_.path() + "/file.cpp") {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    const std::string& path() const { return path_; }

private:
    const bench::ScratchFolder folder_{"trovine-preview-bench"};
    const std::string path_;
};

void BM_Preview(benchmark::State& state, std::string_view lineEnd, bool latin1) {
    const BenchFile file(SourceText(lineEnd, latin1));
    for (auto _ : state) {
        PreviewDocument document;
        document.Load(file.path());
        benchmark::DoNotOptimize(document.text().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK_CAPTURE(BM_Preview, utf8_lf, std::string_view("\n"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Preview, utf8_crlf, std::string_view("\r\n"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Preview, latin1_crlf, std::string_view("\r\n"), true)
    ->Unit(benchmark::kMillisecond);

void BM_SaveEdit(benchmark::State& state) {
    const BenchFile file(SourceText("\r\n", false));
    PreviewDocument document;
    document.Load(file.path());
    std::string text = document.text();
    for (auto _ : state) {
        text[text.size() / 2] = text[text.size() / 2] == 'x' ? 'y' : 'x';
        document.Save(text);
    }
}
BENCHMARK(BM_SaveEdit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trovine

BENCHMARK_MAIN();
