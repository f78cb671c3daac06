// ScanProgress: keeps the program's windows alive while a scan runs on the window
// thread. The scan driver reports each folder and file; when a scan has run for a
// moment, a progress dialog shows the files scanned so far and the current folder, and
// the windows repaint. The scan itself stays where it is, on the window thread, with its
// worker threads; only painting and timers run in between (no user input). Until a main
// window is attached (a scan while the first database opens) the dialog stands alone;
// afterwards it lies over the window, and busyChanged tells the window when to hold its
// own timer work. REQUIRES: the driver and an attached window outlive it.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>

#include "scan/ScanDriver.h"

class QProgressDialog;
class QWidget;

namespace trovine {

class ScanProgress final : public ScanObserver {
public:
    // The dialog shows once a scan has run for showAfterMs milliseconds.
    explicit ScanProgress(ScanDriver& driver, qint64 showAfterMs = 400);
    ~ScanProgress() override;
    ScanProgress(const ScanProgress&) = delete;
    ScanProgress& operator=(const ScanProgress&) = delete;

    void Attach(QWidget& window, std::function<void(bool busy)> busyChanged);

    void Progress(const ScanCounts& counts, const std::string& directory) override;
    void ScanFinished() override;

    // The dialog's text for a scan that got so far.
    static QString ProgressText(const ScanCounts& counts, const std::string& directory);

private:
    void SetBusy(bool busy) const;

    ScanDriver& driver_;
    QWidget* window_ = nullptr;
    std::function<void(bool)> busyChanged_;
    qint64 showAfterMs_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer started_;  // invalid while no scan runs
    qint64 lastShown_ = 0;
};

}  // namespace trovine
