// The main window's commands on the listed word: listing a word, going back and
// forward, previewing, the finds, and opening the editor.
#include <QComboBox>
#include <QTabWidget>

#include "app/Settings.h"
#include "ui/FindInResultDlg.h"
#include "ui/ItemListBinding.h"
#include "ui/MainWindowDesign.h"
#include "ui/PreviewBinding.h"
#include "ui/SearchDlg.h"
#include "view/EditorCommand.h"
#include "view/FindWords.h"
#include "view/ItemLines.h"

namespace trovine {

// The row selected for the old word is stored in the history before the new word is pushed, since
// ShowWord rebuilds the list and GoBack could not find that row again.
void CSearchDlg::ListItemsOfWord(const std::string& word, bool setText) {
    history_.SetSelection(itemList_->SelectedRow());
    history_.Push(word);
    ShowWord(word, setText);
}

// Serves new words and history steps alike, so it leaves history_ alone; its callers keep that up
// to date before they come here.
void CSearchDlg::ShowWord(const std::string& word, bool setText) {
    if (setText) {
        indexSearch_->ShowWord(word);
    }
    indexSearch_->RememberWord(word);
    preview_->SetListedWord(word);
    itemList_->Rebuild(word);
}

void CSearchDlg::GoBack() {
    GoThroughHistory(&NavigationHistory::Back);
}

void CSearchDlg::GoForward() {
    GoThroughHistory(&NavigationHistory::Forward);
}

// The word being left gets its current selection stored first, so that a step the other way finds
// it again. When the step returns false, the window stays as it is.
void CSearchDlg::GoThroughHistory(bool (NavigationHistory::*step)()) {
    history_.SetSelection(itemList_->SelectedRow());
    if (!(history_.*step)()) {
        return;
    }
    ShowWord(history_.CurrentWord(), true);
    const int selection = history_.CurrentSelection();
    // The rebuilt list can be shorter than when the row was stored: row 12 in a list that now has
    // 10 lines is not selected. The sign is tested before the cast, which would turn -1 into a
    // huge index.
    if (selection >= 0 && static_cast<std::size_t>(selection) < itemList_->Model().lines().size()) {
        itemList_->SelectAndPreview(static_cast<std::size_t>(selection));
    }
}

void CSearchDlg::PreviewSelected(bool command) {
    preview_->ApplyFont();
    ItemListModel& model = itemList_->Model();
    const std::optional<std::size_t> selected = model.selection();
    if (!selected) {
        return;
    }
    // A command in mouse mode on a header line toggles it and previews nothing; other cases go on
    // to the line's file location.
    if (command && indexSearch_->Model().inputMode() == InputMode::Mouse &&
        IsHeader(model.lines()[*selected].display)) {
        itemList_->Step([&] {
            model.ToggleHeader(*selected);
            return false;
        });
        return;
    }
    const LineLocation location = LocationOf(model.lines(), *selected);
    if (location.file.empty()) {
        return;
    }
    preview_->Show(location.file, location.line, location.context);
    if (ReadSetting(setting::kUseEditor)) {
        OpenSelectedInEditor();
    }
}

void CSearchDlg::OpenSelectedInEditor() {
    const ItemListModel& model = itemList_->Model();
    const std::optional<std::size_t> selected = model.selection();
    if (!selected) {
        return;
    }
    const LineLocation location = LocationOf(model.lines(), *selected);
    if (location.file.empty()) {
        return;
    }
    EditorSettings settings = ReadEditorSettings();
    settings.alwaysOnTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    OpenInEditor(settings, {location.file, location.line + 1, model.word(), location.context},
                 model.buildCounter() != 0);
}

void CSearchDlg::FindSelection() {
    // Read before the listing, which can move the preview. If file and caret line are the same
    // afterwards, the list landed where the search began, so it steps on to the next entry.
    const int caretLine = preview_->CaretLine();
    const std::string file = preview_->File();
    const std::string word = preview_->SelectionWord();
    if (word.empty()) {
        return;
    }
    ListItemsOfWord(word, true);
    if (preview_->File() == file && preview_->CaretLine() == caretLine) {
        itemList_->Step([this] { return itemList_->Model().Next(); });
    }
}

void CSearchDlg::FindContext() {
    const ItemListModel& model = itemList_->Model();
    const std::optional<std::size_t> selected = model.selection();
    if (!selected) {
        return;
    }
    const std::string name = ContextName(ContextOf(model.lines(), *selected));
    if (!name.empty()) {
        ListItemsOfWord(name, true);
    }
}

void CSearchDlg::FindInResult() {
    std::vector<std::string> displays;
    // The dialog gets its own copies of the lines' texts, and the list is filtered only when a
    // term comes back.
    for (const ItemLine& line : itemList_->Model().lines()) {
        displays.push_back(line.display);
    }
    const std::optional<std::string> term = RunFindInResultDialog(this, std::move(displays));
    if (term) {
        itemList_->Step([&] {
            itemList_->Model().FilterByTerm(*term);
            return false;
        });
    }
}

}  // namespace trovine
