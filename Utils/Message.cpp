/*
 * Builds message texts, by printf-style formatting or by filling numbered placeholders, and raises
 * them as exceptions.
 */
#include "Utils/Message.h"

#include <cstdarg>
#include <cstdio>

#include "Utils/TextUtil.h"

namespace trovine {

void RaiseMessage(std::string text) { throw MessageException(std::move(text)); }

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // The measuring pass uses up its argument list, so it gets a copy and the original stays fresh
    // for the writing pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string result;
    if (length > 0) {
        result.resize(static_cast<size_t>(length));
        // The extra byte is for the NUL, which lands on the string's own terminator.
        std::vsnprintf(result.data(), result.size() + 1, format, args);
    }
    va_end(args);
    return result;
}

std::string SubstitutePlaceholders(std::string_view templateText,
                                   std::initializer_list<std::string_view> arguments) {
    std::string result(templateText);
    const std::string_view* argument = arguments.begin();
    for (char digit = '0'; digit <= '9'; ++digit) {
        const std::string_view value =
            argument != arguments.end() ? *argument++ : std::string_view();
        // With the single argument "x", "%0-%1" becomes "x-".
        result = ReplaceAll(result, std::string{'%', digit}, value);
    }
    return result;
}

}  // namespace trovine
