/*
 * Shows progress in the window title through the installed user interface. Each object links to
 * the one that was innermost before it and puts that one back when destroyed, so objects must end
 * in the reverse order of their creation. Without an interface, construction and ticks change
 * nothing visible.
 */
#include "Utils/TitleProgress.h"

#include "Utils/UserInterface.h"
#include "platform/Clock.h"

namespace trovine {
namespace {
TitleProgress* innermost = nullptr;
constexpr int kMaxDots = 20;
constexpr std::uint32_t kDotInterval = 1000;
}  // namespace

TitleProgress::TitleProgress(std::string baseText)
    : baseText_(std::move(baseText)), outer_(innermost) {
    innermost = this;
    UserInterface* ui = InstalledUserInterface();
    if (ui == nullptr) {
        return;
    }
    ui->BeginWaitCursor();
    hasWindow_ = ui->HasMainWindow();
    if (hasWindow_) {
        savedTitle_ = ui->WindowTitle();
        ui->SetWindowTitle(baseText_);
        // Due at once, so the first Tick adds a dot without waiting out the interval.
        nextUpdate_ = TickCount();
    }
}

TitleProgress::~TitleProgress() {
    innermost = outer_;
    UserInterface* ui = InstalledUserInterface();
    if (ui == nullptr) {
        return;
    }
    if (hasWindow_) {
        ui->SetWindowTitle(savedTitle_);
    }
    ui->EndWaitCursor();
}

void TitleProgress::Tick() {
    UserInterface* ui = InstalledUserInterface();
    if (!hasWindow_ || ui == nullptr) {
        return;
    }
    const std::uint32_t now = TickCount();
    // Wrap-safe "now >= nextUpdate_" on the 32-bit tick counter.
    if (static_cast<std::int32_t>(now - nextUpdate_) < 0) {
        return;
    }
    std::string title = ui->WindowTitle();
    // The 21st update starts again from the base text and shows one dot.
    if (dots_ == kMaxDots) {
        title = baseText_;
        dots_ = 0;
    }
    ++dots_;
    ui->SetWindowTitle(title + ".");
    nextUpdate_ = now + kDotInterval;
}

void TitleProgressTick() {
    if (innermost != nullptr) {
        innermost->Tick();
    }
}

}  // namespace trovine
