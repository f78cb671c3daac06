#include "ui/DialogControls.h"

#include "ui/WidgetLayoutTarget.h"

namespace trovine {

QString WithoutMnemonic(const QString& text) {
    QString shown;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != QLatin1Char('&')) {
            shown += text[at];
        } else if (at + 1 < text.size()) {
            shown += text[++at];  // "&&" shows one "&"; "&x" shows "x"
        }
    }
    return shown;
}

void NameControl(QWidget& control, int id, const QString& accessibleName) {
    control.setObjectName(ControlName(id));
    control.setAccessibleName(accessibleName);
}

QPushButton* MakeButton(QWidget& parent, int id, const QString& text) {
    auto* button = new QPushButton(text, &parent);
    NameControl(*button, id, WithoutMnemonic(text));
    button->setAutoDefault(false);
    return button;
}

QCheckBox* MakeCheckBox(QWidget& parent, int id, const QString& text) {
    auto* box = new QCheckBox(text, &parent);
    NameControl(*box, id, WithoutMnemonic(text));
    return box;
}

QComboBox* MakeEditableComboBox(QWidget& parent) {
    auto* box = new QComboBox(&parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the box completes nothing inline and, when editing ends,
    // takes a list entry only if it equals the text exactly, case included.
    box->setCompleter(nullptr);
    return box;
}

QSize DialogSize(int width, int height) {
    // Dialog units of an 8-point UI font: a quarter of the average character width
    // (6 pixels) across, an eighth of the character height (13 pixels) down.
    return {width * 6 / 4, height * 13 / 8};
}

}  // namespace trovine
