#include "view/FindWords.h"

#include <algorithm>
#include <optional>

#include "Utils/Message.h"
#include "Utils/TextUtil.h"
#include "analysis/TokenStream.h"

namespace trovine {
namespace {

// The byte offset in a UTF-8 text of the character at a widget column: each character
// is one UTF-16 code unit, except the four-byte ones, which are two.
std::size_t ByteOffsetOfColumn(std::string_view text, std::size_t column) {
    std::size_t i = 0;
    while (i < text.size() && column > 0) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        column -= std::min<std::size_t>(column, length == 4 ? 2 : 1);
        i += length;
    }
    return std::min(i, text.size());
}

}  // namespace

std::string FindSelectionWord(std::string_view selectedText, std::string_view lineText,
                              std::size_t caretColumn) {
    std::string_view text = selectedText;
    if (text.empty()) {
        const std::optional<TextRange> word =
            IdentifierAt(lineText, ByteOffsetOfColumn(lineText, caretColumn));
        if (!word) {
            return "";
        }
        text = lineText.substr(word->begin, word->end - word->begin);
    }
    const std::optional<IdentifierMatch> match = NextIdentifier(text);
    return match ? std::string(match->identifier) : "";
}

std::string ContextName(std::string_view context) {
    std::string name;
    try {
        for (CppTokenStream tokens(context.data(), context.data() + context.size());
             tokens.hasToken() && tokens.kind() != kLeftParenthesis; tokens.next()) {
            if (tokens.kind() == kIdentifier) {
                name = tokens.text();
            }
        }
    } catch (const MessageException&) {
        // A context cut inside a literal or comment ends there.
    }
    return name;
}

}  // namespace trovine
