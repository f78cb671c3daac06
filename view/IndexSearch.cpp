/*
 * Turns edits, list selections, check box clicks and timer ticks into fills of the word list and
 * into listings of the selected word. A deferred action is an optional tick count: setting it
 * again restarts the wait, resetting it cancels it, and Tick runs it when it is due. Setting one
 * of the two drops the other, so a search and a listing are never pending together. Fill replaces
 * words_ and selection_ together, which keeps the selection a valid index or none.
 */
#include "view/IndexSearch.h"

#include <algorithm>
#include <utility>

#include "search/Search.h"

namespace trovine {

IndexSearch::IndexSearch(WordDatabase& database, IndexSearchSettings settings, TickSource clock)
    : database_(&database), settings_(settings), clock_(std::move(clock)) {}

void IndexSearch::EditText(const std::string& text) {
    text_ = text;
    pendingListing_.reset();
    // With the default limit of 3, "stri" (4 bytes) fills at once, while "str" and a pattern such
    // as "stri*" wait.
    if (text.find('*') == std::string::npos && text.size() > settings_.deferredLengthLimit) {
        Fill(text);
    } else {
        pendingSearch_ = clock_();
    }
}

void IndexSearch::ChooseDropDownEntry(const std::string& text) {
    text_ = text;
    Fill(text);
}

void IndexSearch::SetComboFocus(bool focused) {
    comboFocused_ = focused;
    if (focused) {
        defaultButton_ = DefaultButton::ListItems;
    }
}

bool IndexSearch::DownArrow(bool dropDownOpen) {
    inputMode_ = InputMode::Keyboard;
    if (!comboFocused_ || dropDownOpen) {
        return false;
    }
    // The focus leaves the combo box for the index list.
    comboFocused_ = false;
    // With five words and entry 4 selected, next is 5 and out of range, so entry 4 is selected
    // again, which still counts as a selection change. In an empty list the index passed is 0,
    // equal to the size, and nothing is selected.
    const std::size_t next = selection_ ? *selection_ + 1 : 0;
    SelectEntry(next < words_.size() ? next : selection_.value_or(words_.size()));
    return true;
}

void IndexSearch::SelectEntry(std::size_t index) {
    selection_.reset();
    if (index < words_.size()) {
        selection_ = index;
    }
    if (!settings_.singleClickOnIndex) {
        return;
    }
    if (inputMode_ == InputMode::Keyboard) {
        defaultButton_ = DefaultButton::ListItems;
        pendingListing_ = clock_();
        // The user has picked from the list as it stands; a fill that came later would replace the
        // words under that selection.
        pendingSearch_.reset();
    } else {
        ListItems();
    }
}

void IndexSearch::DoubleClickEntry() {
    if (!settings_.singleClickOnIndex) {
        ListItems();
    }
}

void IndexSearch::ListItems() {
    pendingListing_.reset();
    if (pendingSearch_) {
        Fill(text_);
    }
    if (selection_ && listItems_) {
        // A copy: the handler may refill the list (a word shown with its text set).
        const std::string word = words_[*selection_];
        listItems_(word);
    }
}

void IndexSearch::ClickCategory(CategoryBox box, bool checked) {
    switch (box) {
        case CategoryBox::Code:
            categories_.code = checked;
            break;
        case CategoryBox::Strings:
            categories_.strings = checked;
            break;
        case CategoryBox::Comments:
            categories_.comments = checked;
            break;
        case CategoryBox::Level0:
            categories_.level0 = checked;
            break;
    }
    if (box != CategoryBox::Level0 &&
        !(categories_.code || categories_.strings || categories_.comments)) {
        (box == CategoryBox::Code ? categories_.strings : categories_.code) = true;
    }
    Refresh();
}

CategoryFlags IndexSearch::CategoryMask() const {
    return CategoryMaskOf(categories_.code, categories_.strings, categories_.comments,
                          categories_.level0);
}

void IndexSearch::Tick() {
    if (pendingSearch_ && LatencyPassed(*pendingSearch_)) {
        // Cleared first: a fill that fails is reported once, not on every tick.
        pendingSearch_.reset();
        Fill(text_);
    }
    if (pendingListing_ && LatencyPassed(*pendingListing_)) {
        pendingListing_.reset();
        ++timerListing_;
        // The destructor lowers the counter also when ListItems throws, so timerListing() does not
        // stay true after a failure.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{timerListing_};
        ListItems();
    }
}

void IndexSearch::Fill(const std::string& text) {
    pendingSearch_.reset();
    // IndexWords reads without a limit when given 0; a limit of 0 means an empty list.
    std::vector<std::string> words;
    if (settings_.maxIndexListLen > 0) {
        words = IndexWords(*database_, text, CategoryMask(), settings_.maxIndexListLen);
    }
    // Assigned only now, because IndexWords may throw: the old words and their selection then
    // still fit each other.
    words_ = std::move(words);
    selection_.reset();
    if (!words_.empty()) {
        selection_ = ExactEntry(SearchText(text)).value_or(0);
        defaultButton_ = DefaultButton::ListItems;
    }
}

std::optional<std::size_t> IndexSearch::ExactEntry(std::string_view text) const {
    const auto found = std::find(words_.begin(), words_.end(), text);
    if (found == words_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - words_.begin());
}

// Set at 0xFFFFFF00 and read at 0x00000100, the difference is 0x200, which is 512 ms and passes a
// period of 500.
bool IndexSearch::LatencyPassed(std::uint32_t since) const {
    // Unsigned difference: right across the tick counter's wrap-around.
    return static_cast<std::uint32_t>(clock_() - since) > settings_.latencyPeriod;
}

}  // namespace trovine
