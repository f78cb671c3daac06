/*
 * Lays out the icon, heading and notices above two buttons, and tells by the dialog's result code
 * which way it was closed. RunInfoDialog turns that code into an InfoChoice, so opening the tips
 * is left to its caller.
 */
#include "ui/InfoDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/DialogControls.h"

namespace trovine {

namespace {

// The size is passed along because a string_view need not end in a null character. The parent owns
// the label.
QLabel* MakeText(QWidget& parent, std::string_view text) {
    auto* label = new QLabel(QString::fromUtf8(text.data(), qsizetype(text.size())), &parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

InfoDlg::InfoDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kInfoTitle.data(), qsizetype(kInfoTitle.size())));
    auto* icon = new QLabel(this);
    // Without a parent window the application's own icon is used.
    const QIcon appIcon = parent != nullptr ? parent->windowIcon() : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(32, 32));
    icon->setAccessibleName(tr("Application icon"));
    auto* heading = new QVBoxLayout;
    heading->addWidget(MakeText(*this, kInfoProduct));
    heading->addWidget(MakeText(*this, kInfoSubtitle));
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(heading, 1);

    auto* ok = MakeButton(*this, kIdOk, tr("OK"));
    auto* tips = MakeButton(*this, kShowTips, tr("Show Tips..."));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Closes the dialog with 1005, which differs from Accepted (1) and Rejected (0), so exec() can
    // tell this button apart.
    connect(tips, &QPushButton::clicked, this, [this] { done(kShowTips); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(tips);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    for (const std::string_view notice : InfoNotices()) {
        layout->addWidget(MakeText(*this, notice));
    }
    layout->addStretch();
    layout->addLayout(buttons);
    resize(DialogSize(258, 151));
    // With the focus on OK, the space bar presses it as well as Enter.
    ok->setFocus();
}

InfoChoice RunInfoDialog(QWidget* parent) {
    InfoDlg dialog(parent);
    // Closing with Escape gives Rejected, which counts as kOk here.
    return dialog.exec() == InfoDlg::kShowTips ? InfoChoice::kShowTips : InfoChoice::kOk;
}

}  // namespace trovine
