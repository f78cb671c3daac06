// MessageException: the one exception type of the system. It carries a finished,
// user-readable message text and nothing else; every engine failure is raised as one,
// and every command handler, front end and test catches this one type.
#pragma once

#include <exception>
#include <string>

namespace trovine {

class MessageException : public std::exception {
public:
    explicit MessageException(std::string text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

// Raises a MessageException with the given text.
[[noreturn]] void RaiseMessage(std::string text);

// printf-style formatting into a std::string (the message formats use "%s" and "%d").
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace trovine
