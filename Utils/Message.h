// MessageException: the one exception type of the system. It carries a finished,
// user-readable message text and nothing else; every engine failure is raised as one,
// and every command handler, front end and test catches this one type.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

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

// Fills a template with up to ten texts: every "%0" becomes arguments[0], then every
// "%1" arguments[1], and so on to "%9", each step working on the result of the one
// before (so an argument holding "%2" is filled by the later step). A placeholder with
// no argument becomes "". Only single digits count: "%10" is "%1" followed by "0".
std::string SubstitutePlaceholders(std::string_view templateText,
                                   std::initializer_list<std::string_view> arguments);

}  // namespace trovine
