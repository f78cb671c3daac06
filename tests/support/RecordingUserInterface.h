// RecordingUserInterface: a UserInterface for tests that keeps a title and records
// every title set, wait-cursor change and error box. It installs itself for its life.
#pragma once

#include <string>
#include <vector>

#include "Utils/UserInterface.h"

namespace trovine::testing {

class RecordingUserInterface : public UserInterface {
public:
    explicit RecordingUserInterface(std::string title = "Main", bool hasWindow = true)
        : title_(std::move(title)), hasWindow_(hasWindow) {
        InstallUserInterface(this);
    }
    ~RecordingUserInterface() override { InstallUserInterface(nullptr); }

    bool HasMainWindow() const override { return hasWindow_; }
    std::string WindowTitle() const override { return title_; }
    void SetWindowTitle(const std::string& title) override {
        title_ = title;
        titles.push_back(title);
    }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
    void ShowError(const std::string& text) override { errors.push_back(text); }

    std::vector<std::string> titles;
    std::vector<std::string> errors;
    int waitDepth = 0;

private:
    std::string title_;
    bool hasWindow_;
};

}  // namespace trovine::testing
