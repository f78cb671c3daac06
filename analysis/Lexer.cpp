/*
 * Instantiates both lexers from the shared implementation header, and holds the state reset and
 * the removal of line continuations.
 */
#include "analysis/Lexer.h"

#include "analysis/LexerImpl.h"

namespace trovine {

void LexerState::attach(const char* begin, const char* textEnd) {
    // Assigning a fresh state would clear the choice of reading, so it is saved first.
    const bool modernReading = modern;
    *this = LexerState{};
    modern = modernReading;
    position = begin;
    end = textEnd;
    lineStart = begin;
    tokenLineStart = begin;
}

template struct Lexer<Language::Cpp>;
template struct Lexer<Language::Java>;

std::string RemoveLineContinuations(std::string_view bytes) {
    std::string text(bytes);
    for (const char newline : {'\n', '\r'}) {
        const char complement = newline == '\n' ? '\r' : '\n';
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Testing the output's last byte, not the input's, catches newly formed pairs: in
            // "a\\\n\nb" with two backslashes, both newlines go, leaving "ab".
            if (text[i] == newline && !out.empty() && out.back() == '\\') {
                out.pop_back();
                if (i + 1 < text.size() && text[i + 1] == complement) {
                    ++i;
                }
            } else {
                out.push_back(text[i]);
            }
        }
        text = std::move(out);
    }
    return text;
}

}  // namespace trovine
