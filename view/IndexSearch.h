// IndexSearch: what the main window's index search does, without a window system. It
// models the index combo box's edit text, the index list (the words of the database
// for that text), the category check boxes, the input mode and which of the two
// buttons "List Items" and "Next" is the default. The window forwards its events
// (typing, clicks, focus, keys, the 100 ms timer) and shows the state it reads back;
// tests drive the same calls and step the clock.
//
// Typing a text longer than the deferral limit fills the list at once; a shorter text
// or a pattern with "*" (which scans the whole word list) waits until the user has
// paused: the timer fills the list once more than the latency period has passed since
// the last keystroke. A keyboard selection in the index list (with single click on)
// likewise schedules the item listing, and each further selection change re-arms it.
//
// The item listing itself belongs to the item list: IndexSearch hands the selected
// word to the ListItemsHandler the window binds. The database is not owned; the window
// keeps it alive while IndexSearch uses it. Everything runs on the window's thread.
// Database failures (MessageException) reach the caller and leave the list as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Utils/CategoryFlags.h"
#include "index/WordDatabase.h"
#include "platform/Clock.h"

namespace trovine {

// The profile values the index search reads ("Settings" section); the Preferences
// dialog changes the latency period and the single-click flag of a running window.
struct IndexSearchSettings {
    std::size_t maxIndexListLen = 100;    // at most this many words in the list
    std::size_t deferredLengthLimit = 3;  // texts up to this length wait for a pause
    std::uint32_t latencyPeriod = 500;    // the pause, in milliseconds
    bool singleClickOnIndex = false;      // a selection in the index list lists items
};

// The check boxes whose state makes the category mask. "Imports" is not one of them.
struct CategoryBoxes {
    bool code = true;
    bool strings = true;
    bool comments = true;
    bool level0 = false;

    friend bool operator==(const CategoryBoxes&, const CategoryBoxes&) = default;
};

enum class CategoryBox { Code, Strings, Comments, Level0 };

// How the user last gave input: mouse messages set Mouse, key messages Keyboard.
enum class InputMode { Keyboard, Mouse };

// The dialog's default button; None until a rule picks one (the window's own default
// stays then). The index search keeps it for the whole window: the item list tells it
// when it picks "Preview" or "Next", so that the latest pick is the one shown.
enum class DefaultButton { None, ListItems, Preview, Next };

class IndexSearch {
public:
    // Called with the selected word when the user's list-items action has one.
    using ListItemsHandler = std::function<void(const std::string& word)>;

    // clock gives the tick count in milliseconds (TickCount by default).
    IndexSearch(WordDatabase& database, IndexSearchSettings settings, TickSource clock = TickCount);

    // Replaces the database (the list keeps its words until the next fill).
    void SetDatabase(WordDatabase& database) { database_ = &database; }
    void SetListItemsHandler(ListItemsHandler handler) { listItems_ = std::move(handler); }
    IndexSearchSettings& settings() { return settings_; }
    const IndexSearchSettings& settings() const { return settings_; }

    // --- the index combo box ---
    // The user changed the edit text: fill now, or defer (see above).
    void EditText(const std::string& text);
    // A drop-down entry was accepted: it becomes the edit text and fills the list now.
    void ChooseDropDownEntry(const std::string& text);
    // The combo box got or lost the keyboard focus; getting it makes "List Items" the
    // default button.
    void SetComboFocus(bool focused);
    // A down-arrow key press (the input mode becomes keyboard). When the combo box has
    // the focus and its drop-down is closed, the selection moves to the next entry of
    // the index list (the first one when none is selected, unchanged at the last) as a
    // selection change, and true tells the window to consume the key and move the
    // focus to the index list.
    bool DownArrow(bool dropDownOpen);

    // --- the index list ---
    // The user selected entry index (out of range: no selection).
    void SelectEntry(std::size_t index);
    // A double click lists items unless a single click does already.
    void DoubleClickEntry();
    // The user's list-items action ("List Items" button, timer, double click): the
    // pending item listing is dropped, a pending index search runs now, and the
    // selected word, if any, goes to the ListItemsHandler.
    void ListItems();

    // --- the category check boxes ---
    // Sets the boxes as the profile gives them, without filling the list.
    void SetCategories(const CategoryBoxes& boxes) { categories_ = boxes; }
    // The user clicked box, which is now checked or not. When none of code, strings and
    // comments stays checked, one is checked again (strings after code was unchecked,
    // else code); then the list is refilled.
    void ClickCategory(CategoryBox box, bool checked);
    CategoryFlags CategoryMask() const;

    // --- the rest of the window ---
    void SetInputMode(InputMode mode) { inputMode_ = mode; }
    // The item list picked the default button: "Preview" after a fill, "Next" after a
    // step or when it got the focus.
    void SetDefaultButton(DefaultButton button) { defaultButton_ = button; }
    // The 100 ms timer: carries out a deferred index search, then a deferred item
    // listing, each once more than the latency period has passed since it was set.
    void Tick();

    // Fills the list for text now (leading characters before the first letter, digit,
    // "*" or "_" are skipped); selects the word that equals the searched text exactly,
    // letter case included, else the first word, and, when there is one, makes "List
    // Items" the default button. (The list runs in case-blind order, so "STD" may come
    // before the "std" that was typed.)
    void Fill(const std::string& text);
    // Fills the list for the current edit text.
    void Refresh() { Fill(text_); }
    // The window put text into the combo box (a word listed by a command): it becomes
    // the edit text and fills the list now.
    void ShowText(const std::string& text) {
        text_ = text;
        Fill(text_);
    }

    // --- state for the window ---
    const std::string& text() const { return text_; }
    const std::vector<std::string>& words() const { return words_; }
    std::optional<std::size_t> selection() const { return selection_; }
    const CategoryBoxes& categories() const { return categories_; }
    InputMode inputMode() const { return inputMode_; }
    DefaultButton defaultButton() const { return defaultButton_; }
    bool comboFocused() const { return comboFocused_; }
    bool indexSearchPending() const { return pendingSearch_.has_value(); }
    bool itemListingPending() const { return pendingListing_.has_value(); }
    // True while the timer carries out an item listing: the item list then leaves the
    // keyboard focus where the user is typing.
    bool timerListing() const { return timerListing_ > 0; }

private:
    // The entry of the list that equals text exactly, if any.
    std::optional<std::size_t> ExactEntry(std::string_view text) const;
    // True when more than the latency period has passed since the tick count since.
    bool LatencyPassed(std::uint32_t since) const;

    WordDatabase* database_;
    IndexSearchSettings settings_;
    TickSource clock_;
    ListItemsHandler listItems_;

    std::string text_;
    std::vector<std::string> words_;
    std::optional<std::size_t> selection_;
    CategoryBoxes categories_;
    InputMode inputMode_ = InputMode::Keyboard;
    DefaultButton defaultButton_ = DefaultButton::None;
    bool comboFocused_ = false;
    // Tick counts at which a deferred action was set; none when nothing is pending.
    std::optional<std::uint32_t> pendingSearch_;
    std::optional<std::uint32_t> pendingListing_;
    int timerListing_ = 0;
};

}  // namespace trovine
