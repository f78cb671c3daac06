/*
 * Shows how far a scan has got while it occupies the window thread. The first Progress call of a
 * scan starts the clock and reports busy, and later calls create and refresh the dialog.
 * ScanFinished takes all this back, ready for the next scan.
 */
#include "ui/ScanProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace trovine {
namespace {

constexpr qint64 kUpdateEveryMs = 50;

}  // namespace

ScanProgress::ScanProgress(ScanDriver& driver, qint64 showAfterMs)
    : driver_(driver), showAfterMs_(showAfterMs) {
    driver_.SetObserver(this);
}

void ScanProgress::Attach(QWidget& window, std::function<void(bool)> busyChanged) {
    window_ = &window;
    busyChanged_ = std::move(busyChanged);
}

void ScanProgress::SetBusy(bool busy) const {
    if (busyChanged_) {
        busyChanged_(busy);
    }
}

ScanProgress::~ScanProgress() {
    driver_.SetObserver(nullptr);
}

QString ScanProgress::ProgressText(const ScanCounts& counts, const std::string& directory) {
    // The directory is filled in last, so a "%1" in its name is not taken for a placeholder.
    return QStringLiteral("Scanning the database's directories.\nFiles scanned so far: %1\n%2")
        .arg(counts.scanned)
        .arg(QString::fromStdString(directory));
}

void ScanProgress::Progress(const ScanCounts& counts, const std::string& directory) {
    if (!started_.isValid()) {
        started_.start();
        lastShown_ = 0;
        SetBusy(true);
    }
    const qint64 elapsed = started_.elapsed();
    // With the default delay, a call at 399 ms shows nothing and one at 400 ms creates the dialog;
    // the next update then comes at 450 ms or later.
    if (elapsed < showAfterMs_ || (dialog_ && elapsed - lastShown_ < kUpdateEveryMs)) {
        return;
    }
    lastShown_ = elapsed;
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(window_);
        dialog_->setWindowTitle(QStringLiteral("Trovine"));
        dialog_->setCancelButton(nullptr);
        dialog_->setRange(0, 0);  // the number of files is not known ahead
        dialog_->setMinimumDuration(0);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setAccessibleName(QStringLiteral("Scan progress"));
        dialog_->setMinimumWidth(420);
        dialog_->show();
    }
    dialog_->setLabelText(ProgressText(counts, directory));
    // Lets the dialog repaint, while user input stays queued so that no click starts a command in
    // the middle of the scan.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ScanProgress::ScanFinished() {
    // A scan that reported no progress never set busy, so there is nothing to take back.
    if (!started_.isValid()) {
        return;
    }
    started_.invalidate();
    dialog_.reset();
    SetBusy(false);
}

}  // namespace trovine
