// NavigationHistory: the words listed in the main window, in order, each with the item
// list's selection when the word was left, and the current one; back (F4) and forward
// (F5) walk it. Listing a new word drops the entries ahead of the current one. The main
// window owns it; it is not stored.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trovine {

class NavigationHistory {
public:
    // Drops the entries after the current one and appends word, selection 0, as current.
    void Push(std::string word);
    // Stores the item list's selection in the current entry (nothing while empty).
    void SetSelection(int index);
    // Moves one entry back or forward; false, without moving, at either end.
    bool Back();
    bool Forward();

    std::string CurrentWord() const;  // "" while empty
    int CurrentSelection() const;     // 0 while empty
    bool Empty() const { return position_ == 0; }

private:
    struct Entry {
        std::string word;
        int selection = 0;
    };
    std::vector<Entry> entries_;
    std::size_t position_ = 0;  // 1-based number of the current entry; 0 while empty
};

}  // namespace trovine
