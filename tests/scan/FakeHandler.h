// FakeHandler: a language handler for tests whose words, flags, contexts and failures
// are written into the text itself, so a fixture says exactly what a scan or an item
// search gets:
//   word            a word (letters, digits, "_") with the flags 0x81
//   word@1004       a word with the hexadecimal flags given after "@"
//   #ctx Name...    ends the previous context; the following lines are inside the
//                   context "Name..." (the rest of the line), starting on this line;
//                   the line itself has no words
//   BOOM            raises "bad token" when the handler reaches it (on the first word,
//                   creating the handler fails)
#pragma once

#include <cctype>
#include <memory>
#include <string_view>

#include "Utils/Message.h"
#include "analysis/SourceScanner.h"

namespace trovine::testing {

class FakeHandler final : public SourceScanner {
public:
    FakeHandler(const char* begin, const char* end) { init(begin, end); }

    void init(const char* begin, const char* end) override {
        begin_ = begin;
        end_ = end;
        reset();
    }
    void reset() override {
        position_ = begin_;
        lineStart_ = begin_;
        line_ = 1;
        contextStart_ = contextEnd_ = nullptr;
        next();
    }
    bool hasToken() const override { return wordStart_ != nullptr; }
    void next() override {
        wordStart_ = nullptr;
        while (position_ < end_) {
            const char c = *position_;
            if (c == '\n') {
                ++position_;
                lineStart_ = position_;
                ++line_;
            } else if (c == '#' && position_ == lineStart_ && StartsWith("#ctx ")) {
                contextStart_ = position_ + 5;
                contextLine_ = line_;
                while (position_ < end_ && *position_ != '\n') {
                    ++position_;
                }
                contextEnd_ = position_;
            } else if (IsWordByte(c)) {
                TakeWord();
                return;
            } else {
                ++position_;
            }
        }
    }
    const char* tokenStart() const override { return wordStart_; }
    const char* tokenEnd() const override { return wordEnd_; }
    const char* lineStart() const override { return lineStart_; }
    int line() const override { return line_; }
    CategoryFlags flags() const override { return flags_; }
    const char* contextStart() const override { return contextStart_; }
    const char* contextEnd() const override { return contextEnd_; }
    int contextLine() const override { return contextLine_; }

    static std::unique_ptr<SourceScanner> Create(std::string_view, std::string_view text) {
        return std::make_unique<FakeHandler>(text.data(), text.data() + text.size());
    }

private:
    static bool IsWordByte(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    }
    bool StartsWith(std::string_view prefix) const {
        return std::string_view(position_, static_cast<std::size_t>(end_ - position_))
            .starts_with(prefix);
    }
    void TakeWord() {
        wordStart_ = position_;
        while (position_ < end_ && IsWordByte(*position_)) {
            ++position_;
        }
        wordEnd_ = position_;
        flags_ = 0x81;
        if (position_ < end_ && *position_ == '@') {
            char* after = nullptr;
            flags_ = static_cast<CategoryFlags>(std::strtoul(position_ + 1, &after, 16));
            position_ = after;
        }
        if (word() == "BOOM") {
            RaiseMessage("bad token");
        }
    }

    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    const char* position_ = nullptr;
    const char* lineStart_ = nullptr;
    const char* wordStart_ = nullptr;
    const char* wordEnd_ = nullptr;
    int line_ = 1;
    CategoryFlags flags_ = 0;
    const char* contextStart_ = nullptr;
    const char* contextEnd_ = nullptr;
    int contextLine_ = 1;
};

}  // namespace trovine::testing
