#include "ui/RescanDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/DialogControls.h"

namespace trovine {

RescanDlg::RescanDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Rescan"));
    auto* layout = new QVBoxLayout(this);
    for (const std::string_view text : RescanTexts()) {
        auto* label = new QLabel(QString::fromUtf8(text.data(), qsizetype(text.size())), this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* fast = MakeButton(*this, 1, tr("Fast &Rescan"));
    auto* full = MakeButton(*this, 5, tr("&Full Rescan"));
    auto* cancel = MakeButton(*this, 2, tr("&Cancel"));
    fast->setDefault(true);
    connect(fast, &QPushButton::clicked, this, [this] { done(kFast); });
    connect(full, &QPushButton::clicked, this, [this] { done(kFull); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fast);
    buttons->addWidget(full);
    buttons->addWidget(cancel);
    layout->addStretch();
    layout->addLayout(buttons);
    FitToText(*layout);
    fast->setFocus();
}

// The dialog is 217 dialog units of its own font wide, or as wide as its buttons need,
// and as high as its wrapped paragraphs need at that width; it never gets smaller, so no
// line is cut off, whatever the font's size.
void RescanDlg::FitToText(QLayout& layout) {
    const int designed = 217 * fontMetrics().averageCharWidth() / 4;
    const int width = std::max(designed, layout.minimumSize().width());
    const int height = layout.totalHeightForWidth(width);
    setMinimumSize(width, height);
    resize(width, height);
}

std::optional<RescanChoice> RescanDlg::ChoiceOf(int resultCode) {
    switch (resultCode) {
        case kFast:
            return RescanChoice::kFast;
        case kFull:
            return RescanChoice::kFull;
        default:
            return std::nullopt;
    }
}

std::optional<RescanChoice> RunRescanDialog(QWidget* parent) {
    RescanDlg dialog(parent);
    return RescanDlg::ChoiceOf(dialog.exec());
}

}  // namespace trovine
