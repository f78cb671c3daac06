// TitleProgress: shows a long operation's progress in the main window's title
// ("Scanning ", "Saving ...", "Loading ..."), with a dot appended each second, cycling
// after 20 dots, and a wait cursor for its whole life. It is a scope guard: the
// destructor restores the saved title and ends the wait cursor, also when the
// operation fails. Progress objects nest; TitleProgressTick advances the innermost.
#pragma once

#include <cstdint>
#include <string>

namespace trovine {

class TitleProgress {
public:
    explicit TitleProgress(std::string baseText);
    ~TitleProgress();
    TitleProgress(const TitleProgress&) = delete;
    TitleProgress& operator=(const TitleProgress&) = delete;

    // Appends a dot when at least 1000 ms have passed since the last update.
    void Tick();

private:
    std::string baseText_;
    std::string savedTitle_;
    bool hasWindow_ = false;
    std::uint32_t nextUpdate_ = 0;
    int dots_ = 0;
    TitleProgress* outer_ = nullptr;
};

// Ticks the innermost running TitleProgress; does nothing when none runs.
void TitleProgressTick();

}  // namespace trovine
