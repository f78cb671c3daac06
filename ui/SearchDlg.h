// CSearchDlg: Trovine's main window. It owns the open word database and every control
// of the search workflow, built from the design table (ui/MainWindowDesign.h) and kept
// in place by a layout frame when the window changes size. The window stays thin: what
// its controls do lives in Qt-free classes that it binds (the index search through
// IndexSearchBinding, which views a tab shows through ViewControls).
#pragma once

#include <QDialog>

#include <memory>

#include "index/WordIndex.h"
#include "ui/IndexSearchBinding.h"
#include "ui/WidgetLayoutTarget.h"
#include "view/LayoutFrame.h"

namespace trovine {

class CSearchDlg final : public QDialog {
public:
    // Takes the database; the window shows and searches it until it is destroyed.
    explicit CSearchDlg(std::unique_ptr<WordIndex> database, QWidget* parent = nullptr);
    ~CSearchDlg() override;

    WordIndex& Database() { return *database_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void RegisterLayout();
    void ApplyView(int tab);

    std::unique_ptr<WordIndex> database_;
    WidgetLayoutTarget layoutTarget_;
    CLayoutFrame layout_;
    IndexSearchBinding* indexSearch_;  // owned by the window as a child object
};

}  // namespace trovine
