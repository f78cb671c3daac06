/*
 * Keeps visited words in a vector with a one-based position, which Back and Forward move without
 * changing the entries.
 */
#include "view/NavigationHistory.h"

namespace trovine {

void NavigationHistory::Push(std::string word) {
    // Position never exceeds the size, so this only shrinks: at 2 of 4 entries, a push leaves 3.
    entries_.resize(position_);
    entries_.push_back(Entry{std::move(word), 0});
    position_ = entries_.size();
}

void NavigationHistory::SetSelection(int index) {
    if (position_ != 0) {
        entries_[position_ - 1].selection = index;
    }
}

bool NavigationHistory::Back() {
    // Stops at entry 1, since position 0 means empty.
    if (position_ < 2) {
        return false;
    }
    --position_;
    return true;
}

bool NavigationHistory::Forward() {
    if (position_ >= entries_.size()) {
        return false;
    }
    ++position_;
    return true;
}

std::string NavigationHistory::CurrentWord() const {
    return position_ == 0 ? std::string() : entries_[position_ - 1].word;
}

int NavigationHistory::CurrentSelection() const {
    return position_ == 0 ? 0 : entries_[position_ - 1].selection;
}

}  // namespace trovine
