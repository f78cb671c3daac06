// DialogControls: how the small dialogs make their controls. Every control is named
// "c" and its id (tests find it so) and gets an accessible name, its text without the
// mnemonic "&" unless a description is given. Dialog sizes are given in dialog units of
// the UI font and turned into a starting size in pixels; Qt layouts place the controls.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>

namespace trovine {

// Standard button ids.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// The text as shown: "&&" becomes "&", a single "&" goes.
QString WithoutMnemonic(const QString& text);

// Names control as id and gives it accessibleName.
void NameControl(QWidget& control, int id, const QString& accessibleName);

QPushButton* MakeButton(QWidget& parent, int id, const QString& text);
QCheckBox* MakeCheckBox(QWidget& parent, int id, const QString& text);
// A combo box whose edit field keeps exactly what the user types: its list is offered
// in the drop-down, never completed into the text, and a typed text never becomes
// the entry that differs from it only in letter case.
QComboBox* MakeEditableComboBox(QWidget& parent);

// The size in pixels of a dialog of width by height dialog units.
QSize DialogSize(int width, int height);

}  // namespace trovine
