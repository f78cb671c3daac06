// One preview of a 2 MB source file (50,000 lines) in the window's preview pane,
// offscreen: "Show in preview" of a line near the end, from reading the file to the
// pane painted with the line selected 12 lines below its top. Then the same until the
// whole text has replaced the lines shown first (the pane builds it in the background),
// and a step to another line of the file already shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <fstream>
#include <string>

#include "bench/ScratchFolder.h"
#include "ui/EditEx.h"
#include "ui/PreviewBinding.h"
#include "ui/WidgetLayoutTarget.h"

namespace trovine {
namespace {

constexpr std::size_t kFileSize = 2 << 20;
constexpr int kLine = 40'000;

// A temporary folder with two 2 MB source files, so that each preview reads one anew.
class BenchFiles {
public:
    BenchFiles() {
        std::string text;
        for (int i = 0; text.size() < kFileSize; ++i) {
            text += "    result += compute_value(items[" + std::to_string(i) + "], offset);\n";
        }
        for (const char* name : {"/a.cpp", "/b.cpp"}) {
            std::ofstream(folder_.path() + name, std::ios::binary) << text;
        }
    }
    std::string Path(int i) const { return folder_.path() + (i % 2 == 0 ? "/a.cpp" : "/b.cpp"); }

private:
    const bench::ScratchFolder folder_{"trovine-preview-pane-bench"};
};

// The controls the preview binding works on, as the main window names them.
class PreviewWindow {
public:
    PreviewWindow() {
        auto* edit = new CEditEx(&window_);
        edit->setObjectName(ControlName(1030));
        edit->resize(600, 700);
        (new QLineEdit(&window_))->setObjectName(ControlName(1004));
        (new QLabel(&window_))->setObjectName(ControlName(1032));
        (new QCheckBox(&window_))->setObjectName(ControlName(1046));
        window_.resize(620, 720);
        window_.show();
        binding_ = new PreviewBinding(window_);
    }
    PreviewBinding& binding() { return *binding_; }
    CEditEx& edit() { return *window_.findChild<CEditEx*>(ControlName(1030)); }
    // Paints the pane now, as the next frame would.
    void Paint() { edit().viewport()->repaint(); }

private:
    QDialog window_;
    PreviewBinding* binding_ = nullptr;
};

void BM_PreviewShown(benchmark::State& state, bool whole) {
    const BenchFiles files;
    PreviewWindow window;
    int i = 0;
    for (auto _ : state) {
        window.binding().Show(files.Path(i++), kLine, "context");
        if (whole) {
            window.edit().WaitForWholeText();
        }
        window.Paint();
        state.PauseTiming();
        window.edit().WaitForWholeText();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_PreviewShown, line_on_screen, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreviewShown, whole_text_in, true)->Unit(benchmark::kMillisecond);

void BM_PreviewOtherLine(benchmark::State& state) {
    const BenchFiles files;
    PreviewWindow window;
    window.binding().Show(files.Path(0), kLine, "context");
    window.edit().WaitForWholeText();
    int line = 0;
    for (auto _ : state) {
        line = (line + 997) % 50'000;
        window.binding().Show(files.Path(0), line, "context");
        window.Paint();
    }
}
BENCHMARK(BM_PreviewOtherLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trovine

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
